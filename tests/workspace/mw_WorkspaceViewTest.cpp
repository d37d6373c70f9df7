#include <gtest/gtest.h>

#include <cmath>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "document/mw_GraphicPaths.h"
#include "document/mw_SiteGraphic.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "support/TestSupport.h"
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

// At any zoom the cached page reaches the screen pixel for pixel: what is painted is the cache over the
// white page, unblurred by resampling.
TEST(WorkspaceView, TheCachedPageIsCopiedUnscaled)
{
    auto document = wstest::emptyDocument(1);
    const auto panel = document->panels()[0];
    wstest::addFill(*panel, {700, 900}, QSize(333, 517));
    mw_WorkspaceView view;
    view.setPanel(panel);
    for (const double zoom : {100.0, 91.4729, 137.5}) {
        SCOPED_TRACE(zoom);
        const QRectF all(QPointF(0, 0), view.minFrameSize());
        QImage target((all.size() * zoom / 100).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
        const auto paint = [&] {
            target.fill(Qt::black);
            QPainter painter(&target);
            painter.scale(zoom / 100, zoom / 100);
            view.paint(painter, all, zoom);
        };
        paint();
        view.settleZoom();
        paint();
        const QImage cache = view.pageImage();
        ASSERT_FALSE(cache.isNull());
        // Where the cache's top left pixel landed: the first pixel inside the page's frame.
        const QPointF frame = view.panelViewFrame().topLeft() * zoom / 100;
        const QPoint origin(int(std::round(frame.x())), int(std::round(frame.y())));
        int differing = 0;
        for (int y = 1; y < cache.height() - 1; ++y)
            for (int x = 1; x < cache.width() - 1; ++x) {
                const QColor cached = cache.pixelColor(x, y);
                const double alpha = cached.alphaF();
                const QColor shown = target.pixelColor(origin + QPoint(x, y));
                const auto over = [alpha](double channel) { return channel * alpha + (1 - alpha); };
                differing += std::abs(shown.redF() - over(cached.redF())) > 2.0 / 255 ||
                             std::abs(shown.greenF() - over(cached.greenF())) > 2.0 / 255;
            }
        EXPECT_EQ(differing, 0);
    }
}

// The drop shadow darkens the backdrop the view is painted over, most at the page's edge, and nothing
// beyond its few points.
TEST(WorkspaceView, TheShadowDarkensTheBackdropBesideAndBelowThePage)
{
    auto document = wstest::emptyDocument(1);
    mw_WorkspaceView view;
    view.setPanel(document->panels()[0]);
    const QColor backdrop(120, 130, 140);
    // Room beyond the margin, into which the shadow must not reach.
    QImage target(view.minFrameSize().toSize() + QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
    target.fill(backdrop);
    {
        QPainter painter(&target);
        painter.setBackground(backdrop);
        view.paint(painter, QRectF(QPointF(0, 0), view.minFrameSize()), 100);
    }
    const QRect page = view.panelViewFrame().toAlignedRect();
    // Under all five layers of 18/255 black.
    const double darkest = std::pow(1 - 18.0 / 255, 5);
    for (const QPoint edge :
         {QPoint(page.right() + 2, page.center().y()), QPoint(page.center().x(), page.bottom() + 2)}) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(edge.x()).arg(edge.y()).toStdString());
        const QColor shadow = target.pixelColor(edge);
        EXPECT_NEAR(shadow.red(), backdrop.red() * darkest, 2);
        EXPECT_NEAR(shadow.blue(), backdrop.blue() * darkest, 2);
        const QPoint outward = edge + (edge.x() > page.right() ? QPoint(7, 0) : QPoint(0, 7));
        EXPECT_GT(target.pixelColor(outward).red(), shadow.red()) << "lighter outward";
        const QPoint beyond = edge + (edge.x() > page.right() ? QPoint(9, 0) : QPoint(0, 9));
        EXPECT_EQ(target.pixelColor(beyond), backdrop);
    }
}

} // namespace

namespace {

// The colour of the page's pixel at a point of the working area, painted at 100 %.
QColor paintedAt(mw_WorkspaceView& view, const QPointF& point)
{
    QImage target(view.minFrameSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    view.paint(painter, QRectF(QPointF(0, 0), view.minFrameSize()), 100);
    painter.end();
    return target.pixelColor(point.toPoint());
}

} // namespace

// The page shows at once, before a PDF graphic on it is drawn: a placeholder stands in for the graphic
// until its drawing arrives, and then the page is drawn again with it.
TEST(WorkspaceView, PdfGraphicsArriveAfterThePageShows)
{
    cf_PdfDrawing::Clear();
    const QTemporaryDir folder;
    mw_GraphicPaths::setGraphicsPath(folder.filePath(QStringLiteral("collection")));
    const QString path = folder.filePath(QStringLiteral("slow.pdf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pwtest::slowPdf());
    }
    auto document = wstest::emptyDocument(1);
    const auto panel = document->panels()[0];
    const auto site = mw_SiteGraphic::graphicSiteWithFile(path);
    ASSERT_TRUE(site);
    panel->insertSite(site, uint32_t(panel->sites().size()));
    mw_WorkspaceView view;
    view.setPanel(panel);
    int displays = 0;
    QObject::connect(&view, &mw_WorkspaceView::needsDisplay, [&] { ++displays; });
    const QPointF middle =
        view.workspaceRectFromPanel(QRectF(wstest::centre(*panel, *site), QSizeF())).topLeft();

    const QColor placeholder = paintedAt(view, middle);
    EXPECT_EQ(placeholder.red(), placeholder.green()) << "grey, not the page";
    EXPECT_GT(placeholder.red(), 200);
    EXPECT_LT(placeholder.red(), 255);
    EXPECT_EQ(view.renderCount(), 1);

    const QDeadlineTimer deadline(30000);
    while (displays == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(paintedAt(view, middle), QColor(Qt::red)) << "the arrived page";
    EXPECT_EQ(view.renderCount(), 2);
}

// A page of many sites is drawn a part per turn of the event loop: the first paint shows a part and
// the rest follows, the parts make the same picture as one drawing, and a change meanwhile starts the
// drawing again instead of finishing the old one.
TEST(WorkspaceView, PagesOfManySitesAreDrawnInParts)
{
    auto document = std::make_unique<mw_Document>();
    document->setMwModel(pwtest::makeSampleProject(1, 2500), QStringLiteral("/projects/w.plwx"));
    const auto panel = document->panels()[0];
    ASSERT_GE(panel->sites().size(), mw_WorkspaceView::kPartedDrawingSites);
    mw_WorkspaceView view;
    view.setPanel(panel);
    const QRectF all(QPointF(0, 0), view.minFrameSize());
    QImage target(all.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        QPainter painter(&target);
        view.paint(painter, all, 100);
    };

    paint();
    ASSERT_TRUE(view.isDrawing()) << "drawn whole within the first part: the page is too small to test";
    EXPECT_TRUE(view.pageImage().isNull()) << "no thumbnail of a page drawn in part";
    panel->sites().front()->translatePlacementBy(QPointF(10, 0));
    document->flushChangeNotification();
    EXPECT_FALSE(view.isDrawing()) << "a change stops the old drawing";
    paint();
    EXPECT_EQ(view.renderCount(), 2);

    int displays = 0;
    QObject::connect(&view, &mw_WorkspaceView::needsDisplay, [&] { ++displays; });
    const QDeadlineTimer deadline(120000);
    while (view.isDrawing() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(view.isDrawing());
    EXPECT_GT(displays, 0) << "each part is shown";
    const QImage parts = view.pageImage();
    ASSERT_FALSE(parts.isNull());

    QImage whole(parts.size(), QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(whole.width() / view.panelViewSize().width(),
                      whole.height() / view.panelViewSize().height());
        painter.scale(mw_WorkspaceView::kPointsPerUnit, mw_WorkspaceView::kPointsPerUnit);
        painter.translate(-panel->placement().topLeft());
        panel->draw(painter);
    }
    EXPECT_EQ(parts, whole);
}
