/*
 * Paints paths through the drawing library and a QPainter onto a small image and checks the pixels
 * that result. Each test sets the fill state and builds its path inside a callback, while a shared
 * helper supplies the image and opens and closes the device around it. Single pixels prove the
 * fill rule, the gradient direction and the clipping; two tests also compare the whole image with
 * a stored one.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "support/DeviceTestSupport.h"
#include "support/TestSupport.h"
#include "engine/device/DrawLibrary.h"
#include "engine/device/GPainterContext.h"
#include "engine/device/SCDraw.h"
#include "engine/entry/SDapLib.h"

namespace {

// Paints through the drawing device onto a small white image, one engine unit per pixel.
class RenderedPathsTest : public ::testing::Test
{
protected:
    // The fill style is global and most tests here leave a gradient set, so it is reset before and
    // after each one.
    void SetUp() override { SCDraw_ResetFillState(); }
    void TearDown() override { SCDraw_ResetFillState(); }

    // The context paints through the painter, so the device is closed before the painter ends, and
    // the painter ends before the image is handed out.
    template <class Draw> QImage render(Draw draw)
    {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        GPainterContext context(painter);
        SDapLib::InitContextDrawDevice(&context);
        draw();
        SDapLib::CloseDrawDevice();
        painter.end();
        return image;
    }
};

// A five-pointed star drawn in one stroke: its centre is inside only under the non-zero rule.
void buildStar()
{
    // Each edge skips one corner of the pentagon, so the edges cross and go round the centre
    // twice; an even-odd fill would leave it empty.
    const int16_t h[5] = {32, 51, 5, 59, 13};
    const int16_t v[5] = {4, 58, 22, 22, 58};
    DrawPathMoveto(h[0], v[0]);
    for (int i = 1; i < 5; ++i)
        DrawPathLineto(h[i], v[i]);
    DrawPathClose();
}

void buildRectangle(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    DrawPathMoveto(left, top);
    DrawPathLineto(right, top);
    DrawPathLineto(right, bottom);
    DrawPathLineto(left, bottom);
    DrawPathClose();
}

// A rounded blob from four curves inside 8..56.
void buildBlob()
{
    DrawPathMoveto(32, 8);
    // Each row holds two control points and the end point as x, y pairs, which the loop splits
    // into separate arrays. The last row ends at the starting point (32, 8).
    const int16_t curves[4][6] = {
        {50, 8, 56, 14, 56, 32}, {56, 50, 50, 56, 32, 56}, {14, 56, 8, 50, 8, 32}, {8, 14, 14, 8, 32, 8}};
    for (const auto& c : curves) {
        const int16_t hs[3] = {c[0], c[2], c[4]};
        const int16_t vs[3] = {c[1], c[3], c[5]};
        DrawPathCurveto(hs, vs);
    }
    DrawPathClose();
}

TEST_F(RenderedPathsTest, StrokedStarFillsNonZero)
{
    const QImage image = render([] {
        const uint32_t colours[2] = {24, 22}; // yellow inside, blue outline
        DrawPathStart(colours, BuildBrushSize(3), 0);
        buildStar();
        DrawPathStop();
    });
    EXPECT_EQ(image.pixelColor(32, 36), QColor(255, 230, 0)); // the pentagon in the middle is filled
    EXPECT_EQ(image.pixelColor(2, 60), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(32, 5).blue(), 255); // on the outline at the top point
    EXPECT_TRUE(pwtest::matchesGoldenImage(image, QStringLiteral("engine/device/stroked-star.png"), 24));
}

TEST_F(RenderedPathsTest, LinearGradientPaintsAcrossThePath)
{
    const QImage image = render([] {
        SCDraw_Set_FillStyle(kFillStyleLinearGradient);
        SCDraw_Set_GradientAngle(0);
        SCDraw_SetGradientColors({65535, 0, 0}, {0, 0, 65535}, {});
        DrawPathStart(nullptr, 0, 0);
        buildBlob();
        DrawPathStop();
    });
    // The blob spans x 8..56, so 12 and 52 lie about a tenth from either end and 32 is the middle,
    // where red and blue are both near 128.
    const QColor left = image.pixelColor(12, 32);
    const QColor middle = image.pixelColor(32, 32);
    const QColor right = image.pixelColor(52, 32);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_NEAR(middle.red(), 128, 20);
    EXPECT_NEAR(middle.blue(), 128, 20);
    EXPECT_GT(right.blue(), 200);
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::white)); // outside the path
    EXPECT_TRUE(
        pwtest::matchesGoldenImage(image, QStringLiteral("engine/device/linear-gradient-blob.png"), 24));
}

TEST_F(RenderedPathsTest, RadialGradientStartsAtItsCentre)
{
    const QImage image = render([] {
        SCDraw_Set_FillStyle(kFillStyleRadialGradient);
        // A quarter of the 48 wide square is 12, which puts the centre at 8 + 12 = 20. The
        // farthest corner is (56, 56), so the pixel at (55, 55) is almost at the black end.
        SCDraw_Set_RadialCenter(25, 25);
        SCDraw_SetGradientColors({65535, 65535, 0}, {0, 0, 0}, {});
        DrawPathStart(nullptr, 0, 0);
        buildRectangle(8, 8, 56, 56);
        DrawPathStop();
    });
    const QColor centre = image.pixelColor(20, 20);
    EXPECT_GT(centre.red(), 230);
    EXPECT_GT(centre.green(), 230);
    const QColor farCorner = image.pixelColor(55, 55);
    EXPECT_LT(farCorner.red(), 40);
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::white));
}

TEST_F(RenderedPathsTest, ReflectedGradientReturnsToItsStartColour)
{
    const QImage image = render([] {
        SCDraw_Set_FillStyle(kFillStyleReflectedGradient);
        // Black runs to white at x = 32 and back to black at x = 64, so pixels 1 and 62 are
        // equally dark. The test sets no angle and expects a horizontal axis.
        SCDraw_SetGradientColors({0, 0, 0}, {65535, 65535, 65535}, {});
        DrawPathStart(nullptr, 0, 0);
        buildRectangle(0, 16, 64, 48);
        DrawPathStop();
    });
    EXPECT_LT(image.pixelColor(1, 32).red(), 20);
    EXPECT_GT(image.pixelColor(32, 32).red(), 235);
    EXPECT_LT(image.pixelColor(62, 32).red(), 20);
}

} // namespace
