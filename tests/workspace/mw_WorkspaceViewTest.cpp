#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "workspace/WorkspaceTestSupport.h"
#include "workspace/mw_WorkspaceView.h"

namespace {

TEST(WorkspaceView, ThePanelSitsCentredInsideTheMargin)
{
    auto document = wstest::emptyDocument(1);
    const auto panel = document->panels()[0];
    panel->setPlacement(QRectF(0, 0, 2176, 2816));
    mw_WorkspaceView view;
    EXPECT_EQ(view.minFrameSize(), QSizeF(18, 18)) << "no panel: the margins only";
    view.setPanel(panel);
    EXPECT_EQ(view.panelViewSize(), QSizeF(612, 792));
    EXPECT_EQ(view.minFrameSize(), QSizeF(630, 810));
    EXPECT_EQ(view.panelViewFrame(), QRectF(9, 9, 612, 792));
    EXPECT_EQ(view.panelViewFrame(QSizeF(1000, 500)).topLeft(), QPointF(194, 0)) << "never a negative origin";
    view.setMargin(-20);
    EXPECT_EQ(view.margin(), 20);
    EXPECT_EQ(view.panelPointFromWorkspace(QPointF(20 + 72, 20 + 36)), QPointF(256, 128));
    EXPECT_EQ(view.workspaceRectFromPanel(QRectF(256, 128, 256, 256)), QRectF(92, 56, 72, 72));
}

// The page is rendered once per document state and settled zoom: painting again, or painting while
// the zoom is still changing, uses the cache.
TEST(WorkspaceView, ThePageIsRenderedOncePerChangeAndSettledZoom)
{
    auto document = wstest::emptyDocument(1);
    const auto panel = document->panels()[0];
    const auto site = wstest::addFill(*panel, {500, 500});
    mw_WorkspaceView view;
    view.setPanel(panel);
    QImage target(800, 1000, QImage::Format_ARGB32_Premultiplied);
    const QRectF all(QPointF(0, 0), view.minFrameSize());
    const auto paint = [&](double zoom) {
        QPainter painter(&target);
        painter.scale(zoom / 100, zoom / 100);
        view.paint(painter, all, zoom);
    };
    paint(100);
    paint(100);
    EXPECT_EQ(view.renderCount(), 1);
    for (double zoom : {125.0, 150.0, 200.0, 300.0, 400.0})
        paint(zoom);
    EXPECT_EQ(view.renderCount(), 1) << "wheel steps show the cached page scaled";
    view.settleZoom();
    paint(400);
    EXPECT_EQ(view.renderCount(), 2) << "the settled zoom renders once";
    site->translatePlacementBy(QPointF(10, 0));
    document->flushChangeNotification();
    paint(400);
    EXPECT_EQ(view.renderCount(), 3) << "a change of the document renders again";
}

} // namespace
