/*
 * Drives the Quartz device through the library's path, polygon and colour calls and checks what
 * arrives at a recording context. A path is collected between DrawPathStart and DrawPathStop, and
 * the stop call paints it. The global fill state decides the form: a plain paint in the path's
 * colours, a clipped gradient or a custom colour. Further tests cover outlines, brushes and grab
 * handles. The closing ones check the geometry and colour conversions and the results without a
 * context.
 */
#include <gtest/gtest.h>

#include <QRgba64>

#include "support/DeviceTestSupport.h"
#include "engine/device/DrawColors.h"
#include "engine/device/DrawLibrary.h"
#include "engine/device/SCDraw.h"
#include "engine/device/d_Quartz.h"

namespace {

using devicetest::RecordingDeviceTest;
using Kind = GRecordingContext::Operation::Kind;
using Mode = GContext::DrawingMode;

// Takes the expected colour from the current palette through the same conversion to QColor, so the
// comparisons do not depend on fixed channel values.
QColor paletteColour(uint8_t code)
{
    return RGB2CGRGB(GetDrawLibColor(code));
}

// Adds a closed square, clockwise as seen with y growing downwards. It neither starts nor stops a
// path, so the caller has to do both.
void buildSquare(int16_t left, int16_t top, int16_t size)
{
    DrawPathMoveto(left, top);
    DrawPathLineto(int16_t(left + size), top);
    DrawPathLineto(int16_t(left + size), int16_t(top + size));
    DrawPathLineto(left, int16_t(top + size));
    DrawPathClose();
}

// Builds and paints one square; by default it covers x 10..50 and y 20..60, the box on which the
// gradient numbers below rest. The tests pass null colours where the fill style supplies its own.
void paintSquare(const uint32_t* colours, uint32_t brush, int16_t left = 10, int16_t top = 20,
                 int16_t size = 40)
{
    DrawPathStart(colours, brush, 0);
    buildSquare(left, top, size);
    DrawPathStop();
}

using QuartzDeviceTest = RecordingDeviceTest;

TEST_F(QuartzDeviceTest, NormalFillPaintsByThePathColours)
{
    struct Case
    {
        uint32_t fill, outline;
        uint32_t brush;
        Mode mode;
        qreal lineWidth;
    };
    // A code of 0 leaves its part out: the fill alone fills, the outline alone strokes, and both
    // together do both in one paint. With both at 0 the path is still stroked. A brush of size 0
    // strokes with width 1.
    const Case cases[] = {
        {7, 0, BuildBrushSize(5), Mode::Fill, 5},
        {0, 7, BuildBrushSize(0), Mode::Stroke, 1},
        {7, 22, BuildBrushSize(3), Mode::FillStroke, 3},
        {0, 0, BuildBrushSize(2), Mode::Stroke, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << "/" << c.outline);
        context.clear();
        const uint32_t colours[2] = {c.fill, c.outline};
        EXPECT_EQ(DrawPathQuery(), 2);
        paintSquare(colours, c.brush);
        const auto paints = context.paints();
        ASSERT_EQ(paints.size(), 1u);
        EXPECT_EQ(paints[0].mode, c.mode);
        EXPECT_EQ(paints[0].path.fillRule(), Qt::WindingFill);
        EXPECT_EQ(paints[0].path.boundingRect(), QRectF(10, 20, 40, 40));
        // Width and colours are compared just where the case uses them; a plain fill has no
        // meaningful line width, and code 0 stands for no colour.
        if (c.mode != Mode::Fill) {
            EXPECT_EQ(paints[0].lineWidth, c.lineWidth);
        }
        if (c.fill) {
            EXPECT_EQ(paints[0].fill, paletteColour(uint8_t(c.fill)));
        }
        if (c.outline) {
            EXPECT_EQ(paints[0].stroke, paletteColour(uint8_t(c.outline)));
        }
    }
}

TEST_F(QuartzDeviceTest, DirectColourWordsAreRGB)
{
    SCDraw_Set_DirectColor(1);
    // Red is the highest of the three bytes. Each byte becomes the upper half of a 16-bit channel,
    // so 0xFF turns into 0xFF00 and not 0xFFFF, and 0x80 into 0x8000.
    const uint32_t colours[2] = {0xFF8000, 0};
    paintSquare(colours, BuildBrushSize(1));
    SCDraw_Set_DirectColor(0);
    const QRgba64 fill = context.paints().at(0).fill.rgba64();
    EXPECT_EQ(fill.red(), 0xFF00);
    EXPECT_EQ(fill.green(), 0x8000);
    EXPECT_EQ(fill.blue(), 0);
}

TEST_F(QuartzDeviceTest, LineToTheCurrentPointAddsNothing)
{
    const uint32_t colours[2] = {1, 0};
    // The lines to (5, 5) and the second one to (9, 5) end where the path already stands and are
    // dropped.
    DrawPathStart(colours, 0, 0);
    DrawPathMoveto(5, 5);
    DrawPathLineto(5, 5);
    DrawPathLineto(9, 5);
    DrawPathLineto(9, 5);
    // The arrays hold two control points and then the end point, so element 4 of the path is the
    // curve's end at x = 16.
    const int16_t hs[3] = {12, 14, 16};
    const int16_t vs[3] = {8, 10, 12};
    DrawPathCurveto(hs, vs);
    DrawPathStop();
    const QPainterPath path = context.paints().at(0).path;
    ASSERT_EQ(path.elementCount(), 5); // move, line, three curve points
    EXPECT_EQ(path.elementAt(4).x, 16);
}

TEST_F(QuartzDeviceTest, GradientsClipToThePathAndShadeIt)
{
    struct Case
    {
        FillStyle style;
        int16_t angle;
        GContext::Shading::Kind kind;
        bool reflect;
    };
    const Case cases[] = {
        {kFillStyleLinearGradient, 0, GContext::Shading::Kind::Axial, false},
        {kFillStyleReflectedGradient, 0, GContext::Shading::Kind::Axial, true},
        {kFillStyleRadialGradient, 0, GContext::Shading::Kind::Radial, false},
    };
    const RGBColor red{65535, 0, 0}, blue{0, 0, 65535};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        context.clear();
        SCDraw_Set_FillStyle(c.style);
        SCDraw_SetGradientColors(red, blue, {});
        // The pair names fill colour 7, yet the path is shaded with the gradient colours from the
        // fill state.
        const uint32_t colours[2] = {7, 0};
        paintSquare(colours, 0);
        const auto& ops = context.operations();
        // The clip lies between save and restore, so the shading stays inside the path and the
        // clip does not affect later painting.
        ASSERT_EQ(ops.size(), 4u);
        EXPECT_EQ(ops[0].kind, Kind::Save);
        EXPECT_EQ(ops[1].kind, Kind::Clip);
        EXPECT_EQ(ops[1].path.boundingRect(), QRectF(10, 20, 40, 40));
        EXPECT_EQ(ops[2].kind, Kind::Shading);
        EXPECT_EQ(ops[2].shading.kind, c.kind);
        EXPECT_EQ(ops[2].shading.reflect, c.reflect);
        EXPECT_EQ(ops[2].shading.startColor, QColor(Qt::red));
        EXPECT_EQ(ops[2].shading.endColor, QColor(Qt::blue));
        EXPECT_EQ(ops[3].kind, Kind::Restore);
        // Rect lists top, left, bottom, right, so the square's bounds read 20, 10, 60, 50.
        EXPECT_EQ(SCDraw_FillBounds(), (Rect{20, 10, 60, 50}));
    }
}

TEST_F(QuartzDeviceTest, LinearGradientFollowsTheAngle)
{
    SCDraw_Set_FillStyle(kFillStyleLinearGradient);
    SCDraw_SetGradientColors({65535, 0, 0}, {0, 0, 65535}, {});
    struct Case
    {
        int16_t angle;
        QPointF start, end;
        QColor startColour;
    };
    // The box is x 10..50, y 20..60; angles count counter-clockwise as seen, y grows downwards.
    const Case cases[] = {
        {0, {10, 40}, {50, 40}, Qt::red},
        {90, {30, 60}, {30, 20}, Qt::red},
        {270, {30, 60}, {30, 20}, Qt::blue}, // above 180 the axis turns back and the colours swap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        context.clear();
        SCDraw_Set_GradientAngle(c.angle);
        paintSquare(nullptr, 0);
        // Operation 2 is the shading, after the save and the clip.
        const GContext::Shading shading = context.operations().at(2).shading;
        EXPECT_NEAR(shading.start.x(), c.start.x(), 1e-9);
        EXPECT_NEAR(shading.start.y(), c.start.y(), 1e-9);
        EXPECT_NEAR(shading.end.x(), c.end.x(), 1e-9);
        EXPECT_NEAR(shading.end.y(), c.end.y(), 1e-9);
        EXPECT_EQ(shading.startColor, c.startColour);
    }
}

TEST_F(QuartzDeviceTest, RadialGradientCentreFollowsItsPercentages)
{
    SCDraw_Set_FillStyle(kFillStyleRadialGradient);
    struct Case
    {
        int16_t h, v;
        QPointF centre;
        qreal radius;
    };
    // The centre is a percentage of the box: 25 and 75 give 10 + 10 = 20 and 20 + 30 = 50. The
    // radius reaches the farthest corner, here (50, 20), which is 30 away in both directions, so
    // the shading covers the whole box.
    const Case cases[] = {
        {50, 50, {30, 40}, std::hypot(20.0, 20.0)},
        {25, 75, {20, 50}, std::hypot(30.0, 30.0)},
        {80, 80, {42, 52}, std::hypot(32.0, 32.0)},
        {0, 0, {10, 20}, std::hypot(40.0, 40.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
        context.clear();
        SCDraw_Set_RadialCenter(c.h, c.v);
        paintSquare(nullptr, 0);
        const GContext::Shading shading = context.operations().at(2).shading;
        EXPECT_NEAR(shading.start.x(), c.centre.x(), 1e-9);
        EXPECT_NEAR(shading.start.y(), c.centre.y(), 1e-9);
        EXPECT_NEAR(shading.radius, c.radius, 1e-9);
    }
}

TEST_F(QuartzDeviceTest, SolidCustomColourAndUnknownStyles)
{
    SCDraw_Set_FillStyle(kFillStyleSolidCustomColor);
    // The first colour fills and the third one outlines; the second plays no part in these checks.
    SCDraw_SetGradientColors({0, 65535, 0}, {}, {65535, 0, 0});
    SCDraw_Set_GradientOutlineWidth(3);
    paintSquare(nullptr, 0);
    // An outline width of 0 drops the stroke, so the second paint is a plain fill.
    SCDraw_Set_GradientOutlineWidth(0);
    paintSquare(nullptr, 0);
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].mode, Mode::FillStroke);
    EXPECT_EQ(paints[0].fill, QColor(Qt::green));
    EXPECT_EQ(paints[0].stroke, QColor(Qt::red));
    EXPECT_EQ(paints[0].lineWidth, 3);
    EXPECT_EQ(paints[1].mode, Mode::Fill);

    // Style 9 is not among the known ones, and the failure shows as the result 2 of the stop call.
    SCDraw_Set_FillStyle(FillStyle(9));
    DrawPathStart(nullptr, 0, 0);
    EXPECT_EQ(DrawPathStop(), 2);
}

TEST_F(QuartzDeviceTest, RepeatedOutlinesAreAlwaysPainted)
{
    DrawWithDrawingColor(17);
    const int16_t h[5] = {0, 10, 20, 20, 0};
    const int16_t v[5] = {0, 0, 0, 10, 10};
    const uint16_t counts[2] = {5, 0};
    ASSERT_EQ(Polylist2Region(h, v, counts, false), 0);
    // The same outline moved 100 to the right is sent twice in a row, and the second, identical
    // call must paint again. The last argument chooses between stroking alone and filling with a
    // stroke.
    const int16_t movedH[5] = {100, 110, 120, 120, 100};
    ASSERT_EQ(Polylist2Region(movedH, v, counts, true), 0);
    ASSERT_EQ(Polylist2Region(movedH, v, counts, true), 0);
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 3u);
    EXPECT_EQ(paints[0].mode, Mode::Stroke);
    // The collinear middle point is dropped: move, line, line, line back to the start.
    EXPECT_EQ(paints[0].path.elementCount(), 5);
    EXPECT_EQ(paints[1].path.boundingRect(), QRectF(100, 0, 20, 10));
    EXPECT_EQ(paints[2].mode, Mode::FillStroke);
}

TEST_F(QuartzDeviceTest, BrushPolylistChoosesLinesOrTheEllipticalPen)
{
    DrawWithDrawingColor(17);
    const int16_t h[3] = {0, 100, 100};
    const int16_t v[3] = {0, 0, 100};
    const uint16_t counts[2] = {3, 0};
    SetBrushSize(3, 3);
    BrushPolylist(h, v, 3, nullptr, counts);
    const auto lines = context.paints();
    // The thin brush strokes each side as a path of its own, a move and a line; the third one
    // closes the triangle.
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.mode, Mode::Stroke);
        EXPECT_EQ(line.path.elementCount(), 2);
    }
    context.clear();
    SetBrushSize(10, 10);
    BrushPolylist(h, v, 3, nullptr, counts);
    const auto pen = context.paints();
    ASSERT_EQ(pen.size(), 9u); // per segment: the swept band and the pen at both ends
    EXPECT_EQ(pen[0].mode, Mode::Fill);
    EXPECT_EQ(pen[1].mode, Mode::FillStroke);
    // The first segment is horizontal, so its band is as high as the pen, 10, within a tolerance
    // of 1.
    EXPECT_NEAR(pen[0].path.boundingRect().height(), 10, 1);
}

TEST_F(QuartzDeviceTest, ColoringSetsTheContextByMode)
{
    // Yellow marks both context colours, so a call that leaves one of them alone can be told from
    // a call that sets it.
    context.setFillColor(Qt::yellow);
    context.setStrokeColor(Qt::yellow);
    DrawWithDrawingColor(22); // pattern 0: palette colours stay off the context
    EXPECT_EQ(context.strokeColor(), QColor(Qt::yellow));
    EXPECT_EQ(GetDrawingColor(), 22u);

    // In direct mode the stroke colour changes at once while the fill colour keeps its yellow.
    SCDraw_Set_DirectColor(1);
    DrawWithDrawingColor(0x00FF00);
    SCDraw_Set_DirectColor(0);
    EXPECT_EQ(context.strokeColor().rgba64().green(), 0xFF00);
    EXPECT_EQ(context.fillColor(), QColor(Qt::yellow));

    // With pattern 3 a palette code sets both context colours, and code 0 makes the fill fully
    // transparent.
    theMainDevice().pattern = 3;
    DrawWithDrawingColor(22);
    EXPECT_EQ(context.fillColor(), paletteColour(22));
    EXPECT_EQ(context.strokeColor(), paletteColour(22));
    DrawWithDrawingColor(0);
    EXPECT_EQ(context.fillColor().alpha(), 0);
}

TEST_F(QuartzDeviceTest, GrabHandles)
{
    DrawGrabHandle(Rect{0, 0, 10, 10}, 0, 0);
    // The corners put in order span x 10..30 and y 10..20. The last two paints are this handle's:
    // two 16 by 7 boxes, one 3 and the other 1 in from the top left corner.
    DrawCGGrabHandle(Rect{20, 30, 10, 10}, &context); // corners in any order
    EXPECT_EQ(DrawCGGrabHandle(Rect{}, nullptr), 0);
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 3u);
    EXPECT_EQ(paints[0].mode, Mode::Stroke);
    EXPECT_EQ(paints[0].lineWidth, 1);
    EXPECT_EQ(paints[1].path.boundingRect(), QRectF(13, 13, 16, 7));
    EXPECT_EQ(paints[2].path.boundingRect(), QRectF(11, 11, 16, 7));
}

TEST(QuartzGeometryTest, Conversions)
{
    EXPECT_EQ(BaselineAngleToDegrees(0), 0);
    // A full turn is 65536 units and runs the other way round from degrees: a quarter, 16384,
    // gives 270, and three quarters, 49152, give 90 degrees.
    EXPECT_EQ(BaselineAngleToDegrees(16384), 270);
    EXPECT_EQ(BaselineAngleToDegrees(32768), 180);
    EXPECT_NEAR(GetAngleInRadians(49152), std::numbers::pi / 2, 1e-12);
    // Top 50 and bottom 20 are swapped, so the result starts at y = 20 with a positive height.
    EXPECT_EQ(Rect2CGRect(Rect{50, 10, 20, 40}), QRectF(10, 20, 30, 30));
    // The far edges are added up before the fraction is cut: 1.7 + 10.5 = 12.2 gives 12, where
    // cutting first would give 11.
    EXPECT_EQ(CGRect2Rect(QRectF(1.7, 2.2, 10.5, 4)), (Rect{2, 1, 6, 12}));
    // The point is pulled to the nearest edge of the rectangle: -5 becomes the left edge 0 and 99
    // the bottom 50.
    EXPECT_EQ(AdjustCoords2CGPointPB(-5, 99, Rect{0, 0, 50, 60}), QPointF(0, 50));
    const int depths[][2] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {32, 3}};
    for (const auto& d : depths)
        EXPECT_EQ(ConvertDepth2Index(d[0]), d[1]);
    const RGBColor table[3] = {{0, 0, 0}, {40000, 0, 0}, {40400, 0, 0}};
    // Entry 2 is closer, 100 against 300, but entry 1 comes first within the limit and wins. For
    // 41000 the distances are 1000 and 600, none within 500, so the nearest entry is taken.
    EXPECT_EQ(MatchRGB2Table(table, 3, {40300, 0, 0}), 1); // first within 500
    EXPECT_EQ(MatchRGB2Table(table, 3, {41000, 0, 0}), 2);
}

TEST(QuartzDeviceWithoutContextTest, PaintsNothingAndKeepsResults)
{
    // No fixture stands behind this test, so it removes the context itself. The calls must return
    // their results even though the points and paths handed in are null or empty.
    d_Quartz::theContext = nullptr;
    EXPECT_EQ(FillPathNormal(nullptr, 0), 0);
    EXPECT_EQ(SafePaintRgn(), 2);
    EXPECT_EQ(Polylist2Region(nullptr, nullptr, nullptr, false), 0);
    EXPECT_EQ(RadialGradient({}, {}), 0);
}

} // namespace
