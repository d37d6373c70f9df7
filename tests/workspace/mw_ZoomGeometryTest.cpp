/*
 * Checks zoom and scrolling arithmetic by passing plain numbers to free functions, so no view or
 * document object is needed. Zooms are percentages, and a visible rectangle is measured in
 * document points, so it shrinks as the zoom grows. The tests share no state, and several walk a
 * local table of inputs and expected results.
 */
#include <gtest/gtest.h>

#include "workspace/mw_ZoomGeometry.h"

namespace zg = mw_ZoomGeometry;

namespace {

// Compares each component within an absolute 1e-9, so rounding in the divisions cannot fail a test
// and a mismatch names the component.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(ZoomGeometry, ZoomIsClampedAndKeepsTheVisibleCentre)
{
    EXPECT_EQ(zg::clampZoom(0), 1);
    EXPECT_EQ(zg::clampZoom(-20), 1);
    EXPECT_EQ(zg::clampZoom(3200), 1600);
    EXPECT_EQ(zg::clampZoom(150), 150);

    // 150 % of a 600 x 300 frame shows two thirds of it, around the same centre.
    const QSizeF frame(600, 300);
    const QRectF shown(1000, 1000, 600, 300);
    const QRectF zoomed = zg::boundsForZoom(shown, frame, QSizeF(5000, 5000), false, 150);
    // The centre (1300, 1150) less half of 400 x 200 gives the origin (1100, 1050).
    expectRect(zoomed, QRectF(1100, 1050, 400, 200));
    EXPECT_EQ(zoomed.center(), shown.center());
}

TEST(ZoomGeometry, SmallDocumentsAreCentredAndCannotScroll)
{
    // At 50 % a 400 x 300 frame shows 800 x 600 points of a 300 x 200 document.
    const QRectF bounds =
        zg::boundsForZoom(QRectF(0, 0, 400, 300), QSizeF(400, 300), QSizeF(300, 200), false, 50);
    // Centring puts the origin at (300 - 800) / 2 = -250 and (200 - 600) / 2 = -200; negative
    // means empty space before the document.
    expectRect(bounds, QRectF(-250, -200, 800, 600));
    EXPECT_EQ(zg::constrainScrollPoint(QPointF(40, -900), QSizeF(300, 200), bounds.size()),
              QPointF(-250, -200));

    // Larger on one axis only: that axis scrolls within the document, the other stays centred.
    const struct
    {
        QPointF proposed;
        QPointF expected;
    } cases[] = {
        {{-30, 50}, {0, -50}},
        {{500, 0}, {400, -50}},
        {{123, 7}, {123, -50}},
    };
    // Across, the origin may run from 0 to 1000 - 600 = 400. Down, it is held at (100 - 200) / 2 =
    // -50 whatever is proposed.
    for (const auto& c : cases)
        EXPECT_EQ(zg::constrainScrollPoint(c.proposed, QSizeF(1000, 100), QSizeF(600, 200)), c.expected);

    // Without a document nothing moves; with zoom to fit the origin starts from zero.
    EXPECT_EQ(zg::centreDocument(QRectF(5, 5, 50, 50), std::nullopt, true), QRectF(5, 5, 50, 50));
    EXPECT_EQ(zg::centreDocument(QRectF(5, 5, 50, 50), QSizeF(100, 20), true), QRectF(0, -15, 50, 50));
}

TEST(ZoomGeometry, FittedZoom)
{
    const struct
    {
        std::optional<QSizeF> document;
        QSizeF frame;
        double zoom;
    } cases[] = {
        {QSizeF(2000, 1000), {500, 500}, 25}, {QSizeF(100, 100), {2000, 2000}, 1600}, // 2000 % clamped
        {QSizeF(1e6, 10), {100, 100}, 6.25},                                          // scale held at 16
        {QSizeF(500, 250), {500, 500}, 100},  {std::nullopt, {500, 500}, 100},
        {QSizeF(500, 250), {0, 0}, 100},
    };
    // The tighter axis decides: 500 / 2000 gives 25 %. A missing document or an empty frame falls
    // back to 100 %.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(zg::fittedZoom(c.document, c.frame), c.zoom);

    // Without zoom to fit, each dimension is the larger of document and visible area; with it, the
    // visible rectangle is returned unchanged.
    EXPECT_EQ(zg::scrollableRect(QRectF(0, 0, 100, 900), QRectF(-50, 0, 200, 300), false),
              QRectF(0, 0, 200, 900));
    EXPECT_EQ(zg::scrollableRect(QRectF(0, 0, 100, 900), QRectF(-50, 0, 200, 300), true),
              QRectF(-50, 0, 200, 300));
}

TEST(ZoomGeometry, StatusBarAndItsPanes)
{
    EXPECT_EQ(zg::statusBarWidth(700, 1), 532);
    EXPECT_EQ(zg::statusBarWidth(500, 1), 400);

    const struct
    {
        double width;
        std::array<double, 3> panes;
    } cases[] = {
        {532, {200, 100, 230}}, {1000, {200, 100, 230}}, {400, {200, 100, 98}},
        {250, {200, 49, 0}},    {150, {150, 0, 0}},
    };
    // Panes fill from the left with one unit between them: at 250, 200 + 1 + 49 leaves nothing for
    // the third.
    for (const auto& c : cases)
        EXPECT_EQ(zg::statusPaneWidths(c.width, 1), c.panes) << c.width;
}

TEST(ZoomGeometry, SliderPositions)
{
    const struct
    {
        double zoom;
        double position;
    } cases[] = {{5, 0}, {100, 50}, {1600, 100}, {52.5, 25}, {850, 75}};
    // Two straight scales meet at 100 %: 52.5 lies halfway from 5 to 100, 850 halfway from 100 to
    // 1600. The way back yields whole percents, so 25 returns 52.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(zg::zoomToSlider(c.zoom), c.position) << c.zoom;
        EXPECT_EQ(zg::sliderToZoom(c.position), static_cast<int>(c.zoom)) << c.position;
    }
    // Positions between steps truncate toward zero.
    EXPECT_EQ(zg::sliderToZoom(49.99), 99);
    EXPECT_EQ(zg::sliderToZoom(50.01), 100);
}

} // namespace
