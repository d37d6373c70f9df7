#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QSlider>

#include "support/TestSupport.h"
#include "workspace/mw_ZoomScrollView.h"

namespace {

struct ShownView
{
    ShownView()
    {
        view.resize(800, 600);
        view.show();
    }

    [[nodiscard]] QSizeF frame() const { return QSizeF(view.viewport()->size()); }

    mw_ZoomScrollView view;
};

TEST(ZoomScrollView, ZoomSetsTheVisibleBounds)
{
    ShownView shown;
    shown.view.setDocumentSize(QSizeF(5000, 5000));
    double reported = 0;
    QObject::connect(&shown.view, &mw_ZoomScrollView::zoomChanged, [&](double z) { reported = z; });

    shown.view.setZoom(150);
    EXPECT_EQ(reported, 150);
    EXPECT_NEAR(shown.view.visibleBounds().width(), shown.frame().width() * 2 / 3, 1e-6);
    EXPECT_NEAR(shown.view.visibleBounds().height(), shown.frame().height() * 2 / 3, 1e-6);
    EXPECT_EQ(shown.view.zoomSlider()->value(), 52);
    EXPECT_EQ(shown.view.zoomBox()->currentText(), "150 %");

    shown.view.setZoom(0);
    EXPECT_EQ(shown.view.zoom(), 1);
    shown.view.setZoom(3200);
    EXPECT_EQ(shown.view.zoom(), 1600);
}

TEST(ZoomScrollView, FitAndManualZoom)
{
    ShownView shown;
    const QSizeF frame = shown.frame();
    shown.view.setDocumentSize(QSizeF(frame.width() * 4, frame.height()));
    shown.view.setZoomToFit(true);
    EXPECT_DOUBLE_EQ(shown.view.zoom(), 25);
    // The whole document shows, centred vertically.
    EXPECT_EQ(shown.view.visibleBounds().x(), 0);
    EXPECT_NEAR(shown.view.visibleBounds().center().y(), frame.height() / 2, 1e-6);

    // Choosing a zoom in the zoom box ends fitting and applies the choice.
    QComboBox* box = shown.view.zoomBox();
    box->setCurrentIndex(box->findData(200));
    emit box->activated(box->currentIndex());
    EXPECT_FALSE(shown.view.zoomToFit());
    EXPECT_EQ(shown.view.zoom(), 200);

    // A small document at 50 % sits centred and does not scroll.
    shown.view.setDocumentSize(QSizeF(100, 100));
    shown.view.setZoom(50);
    EXPECT_NEAR(shown.view.visibleBounds().center().x(), 50, 1e-6);
    EXPECT_NEAR(shown.view.visibleBounds().center().y(), 50, 1e-6);
}

// A zoom typed in the box applies on Return, with or without its percent sign; text that is no number
// puts the current zoom back.
TEST(ZoomScrollView, ATypedZoomApplies)
{
    ShownView shown;
    shown.view.setDocumentSize(QSizeF(5000, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.view));
    QLineEdit* editor = shown.view.zoomBox()->lineEdit();
    ASSERT_NE(editor, nullptr);
    const struct
    {
        const char* typed;
        double zoom;
    } cases[] = {{"250", 250}, {"75 %", 75}, {"300%", 300}, {"many", 300}};
    for (const auto& c : cases) {
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(shown.view.zoom(), c.zoom) << c.typed;
        EXPECT_EQ(shown.view.zoomBox()->currentText(), QStringLiteral("%1 %").arg(c.zoom)) << c.typed;
    }
}

// A new window's view gets its page and fit before it is laid out, in a frame of no real size. Ranges
// worked out from that frame would show the vertical bar at the first layout, and Qt hides it again only
// after the first paint, so the page is drawn twice at two sizes: the bars wait for the real frame.
TEST(ZoomScrollView, ScrollBarsWaitForTheFirstLayout)
{
    QWidget window;
    auto* view = new mw_ZoomScrollView(&window);
    (new QVBoxLayout(&window))->addWidget(view);
    view->setDocumentSize(QSizeF(594, 774));
    view->setZoomToFit(true);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);

    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_NEAR(view->visibleBounds().height(), 774, 1e-6) << "the fitted page fills the height";
}

TEST(ZoomScrollView, Screenshot)
{
    ShownView shown;
    shown.view.setDocumentSize(QSizeF(612, 792));
    shown.view.setDocumentPainter([](QPainter& painter, const QRectF&) {
        painter.fillRect(QRectF(0, 0, 612, 792), Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(QRectF(72, 72, 200, 100));
    });
    shown.view.setZoom(75);
    shown.view.setStatusPlacementDescription("x 1.00 in  y 1.00 in");
    const QImage image = shown.view.grab().toImage();
    EXPECT_TRUE(image.save(pwtest::outputPath(QStringLiteral("workspace/zoom-scroll-view.png"))));
}

} // namespace
