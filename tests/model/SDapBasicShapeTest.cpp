#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>

#include "support/DeviceTestSupport.h"
#include "engine/device/ColorArrays.h"
#include "engine/device/GPainterContext.h"
#include "engine/device/SCDraw.h"
#include "engine/entry/SDapLib.h"
#include "engine/shapes/BasicShapes.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SDapBasicShape.h"
#include "model/SGraphicDataCache.h"
#include "model/SSiteGraphic.h"
#include "model/StFillStyle.h"
#include "support/TestSupport.h"

namespace {

using Operation = GRecordingContext::Operation;

const Mapping kIdentity{Rect{0, 0, 1000, 1000}, Rotangle{Rect{0, 0, 1000, 1000}, 0, 0}};
constexpr RGBColor kRed{65535, 0, 0};
constexpr RGBColor kBlue{0, 0, 65535};

// A five-pointed star, written once into the test's home folder.
QString StarFile()
{
    const QString path = QDir(pwtest::homeFolder()).filePath(QStringLiteral("star.eps"));
    if (!QFile::exists(path)) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 100 100\r%%EndComments\r"
                   "%%BeginSetup\r%%EndSetup\r0 g\r50 100 m\r61 65 l\r98 65 l\r68 44 l\r79 9 l\r"
                   "50 30 l\r21 9 l\r32 44 l\r2 65 l\r39 65 l\rf\r%%Trailer\r%%EOF\r");
    }
    return path;
}

SSiteGraphic NewSite(uint16_t kind)
{
    SSiteGraphic site(kind, 0, APoint{400, 400}, 600, 600, 0, nullptr);
    site.GetSiteStruct().alignment = 0x54;
    return site;
}

SSiteGraphic StarShape()
{
    SSiteGraphic site = NewSite(SSite::kBasicShapeKind);
    EXPECT_TRUE(site.SetMiscGraphicFile(StarFile()));
    return site;
}

class BasicShapeElementTest : public devicetest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        SGraphicDataCache::Shared().Clear();
    }
};

TEST_F(BasicShapeElementTest, RecordTakesTheSiteAndTheRequest)
{
    SSiteGraphic fill = NewSite(SSite::kFillKind);
    SiteStruct& s = fill.GetSiteStruct();
    s.modifiers = 0x0010;
    s.colors[2] = 12;
    s.colors[3] = 255;
    s.internalStatus |= SSite::kDefaultColors;

    SDapBasicShape element(fill, 0);
    const DapBasicShape& r = element.Record();
    EXPECT_EQ(element.Status(), 0) << "a fill needs no graphic";
    EXPECT_TRUE(r.graphicData.empty());
    EXPECT_EQ(r.placement, s.placement);
    EXPECT_EQ(r.style, 0x0010);
    EXPECT_EQ(r.alignment, 0x54);
    EXPECT_EQ(r.outlineWidth, 0x0100);
    EXPECT_EQ(r.colours[2], 12u);
    EXPECT_EQ(r.colours[3], 0u) << "colour 255 is no colour on screen";
    EXPECT_EQ(s.internalStatus & SSite::kDefaultColors, 0) << "default colours are taken once";

    EXPECT_EQ(SDapBasicShape(fill, 0x0004).Record().outlineWidth, 0);

    // The request may force the redraw word; otherwise the site's level goes to the engine.
    const struct
    {
        uint16_t drawFlags;
        uint16_t doLevel;
        int16_t progress;
    } cases[] = {{0x2000, 5, -1}, {0x4000, 5, -4}, {0x6000, 5, 5}, {0x0020, 0, 0}};
    for (const auto& entry : cases) {
        s.doLevel = entry.doLevel;
        EXPECT_EQ(SDapBasicShape(fill, entry.drawFlags).Record().progress, entry.progress) << entry.drawFlags;
    }
}

TEST_F(BasicShapeElementTest, SiteAlignmentNibblesOverrideTheEngineDefault)
{
    SSiteGraphic site = NewSite(SSite::kFillKind);
    site.GetSiteStruct().alignment = 0xFF;
    const uint8_t engine = SDapStruct::GetDefaultAlignment(site);
    const struct
    {
        uint8_t alignment;
        uint8_t expected;
    } cases[] = {
        {0xFF, engine},
        {0x2F, uint8_t(0x20 | (engine & 0x0F))},
        {0xF3, uint8_t((engine & 0xF0) | 0x03)},
        {0x00, 0x00},
        {0x54, 0x54},
    };
    for (const auto& entry : cases) {
        site.GetSiteStruct().alignment = entry.alignment;
        EXPECT_EQ(SDapStruct::GetDefaultAlignment(site), entry.expected) << int(entry.alignment);
    }
}

TEST_F(BasicShapeElementTest, BasicShapesNeedTheirOutlineGraphic)
{
    // Without its outline graphic a shape is the plain square, not a missing graphic.
    SSiteGraphic plain = NewSite(SSite::kBasicShapeKind);
    const SDapBasicShape square(plain, 0);
    EXPECT_EQ(square.Status(), 0);
    EXPECT_TRUE(square.Record().graphicData.empty());

    SSiteGraphic star = StarShape();
    star.GraphicRecord()->category = 200;
    SDapBasicShape element(star, 0);
    EXPECT_EQ(element.Status(), 0);
    EXPECT_FALSE(element.Record().graphicData.empty()) << "the EPS outline is converted";
    EXPECT_EQ(element.TypeId(), 200);
    EXPECT_EQ(SDapBasicShape(star, 0).Record().graphicData.data(), element.Record().graphicData.data())
        << "converted once and shared";
}

// A shape without its outline draws its plain square on screen as in print, never the empty frame.
TEST_F(BasicShapeElementTest, WithoutItsOutlineAShapeDrawsItsSquareOnEveryRoad)
{
    SSiteGraphic site = NewSite(SSite::kBasicShapeKind);
    site.Draw(kIdentity, 0, nullptr);
    const std::vector<Operation> screen = context.paints();
    ASSERT_FALSE(screen.empty()) << "the element draws the plain square it has";
    EXPECT_NE(screen[0].fill, QColor(0, 0, 255)) << "not the empty frame's blue";

    context.clear();
    site.GetSiteStruct().doLevel = 0xFFFF;
    site.Draw(kIdentity, SSite::kNoEmptyFrame, nullptr);
    const std::vector<Operation> print = context.paints();
    ASSERT_EQ(print.size(), screen.size());
    for (size_t i = 0; i < print.size(); ++i) {
        EXPECT_EQ(print[i].fill, screen[i].fill) << i;
        EXPECT_EQ(print[i].stroke, screen[i].stroke) << i;
    }
    EXPECT_EQ(site.GetSiteStruct().doLevel, 0);
}

TEST_F(BasicShapeElementTest, PlainFillPaintsItsColoursAndLeavesTheGradientStateAlone)
{
    SSiteGraphic fill = NewSite(SSite::kFillKind);
    fill.GetSiteStruct().colors[2] = 12;
    SCDraw_SetGradientColors(kRed, kBlue, kRed);
    SCDraw_Set_GradientAngle(17);
    SCDraw_Set_FillStyle(kFillStyleSolidCustomColor);

    fill.Draw(kIdentity, 0, nullptr);
    const std::vector<Operation> paints = context.paints();
    ASSERT_FALSE(paints.empty());
    for (const Operation& paint : paints)
        EXPECT_NE(paint.fill, QColor(255, 0, 0)) << "painted with the site's colours";
    const QRectF painted = paints.front().path.boundingRect();
    EXPECT_TRUE(QRectF(100, 100, 600, 600).contains(painted)) << "the whole placement, inside its outline";
    EXPECT_GT(painted.width(), 580);
    EXPECT_EQ(SCDraw_GradientStart(), kRed);
    EXPECT_EQ(SCDraw_GradientEnd(), kBlue);
    EXPECT_EQ(SCDraw_GradientAngle(), 17);
    EXPECT_EQ(SCDraw_FillStyle(), kFillStyleSolidCustomColor) << "the caller's fill style is back";
    EXPECT_EQ(fill.GetSiteStruct().doLevel, 0);
}

TEST_F(BasicShapeElementTest, GradientFillShadesWithTheSiteGradient)
{
    SSiteGraphic fill = NewSite(SSite::kFillKind);
    fill.SetGradientStyle(kFillStyleLinearGradient);
    fill.SetGradientStart(kRed);
    fill.SetGradientEnd(kBlue);
    fill.SetGradientAngle(30);
    fill.SetGradientRadialCenter(20, 80);
    fill.SetGradientOutlineWidth(3);

    fill.Draw(kIdentity, 0, nullptr);
    const auto& operations = context.operations();
    const auto shading = std::find_if(operations.begin(), operations.end(),
                                      [](const Operation& o) { return o.kind == Operation::Kind::Shading; });
    ASSERT_NE(shading, operations.end());
    EXPECT_EQ(shading->shading.startColor, QColor(255, 0, 0));
    EXPECT_EQ(shading->shading.endColor, QColor(0, 0, 255));
    EXPECT_EQ(SCDraw_GradientAngle(), 30);
    EXPECT_EQ(SCDraw_GradientOutlineWidth(), 3);
    int16_t h = 0;
    int16_t v = 0;
    SCDraw_RadialCenter(&h, &v);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(v, 80);
    EXPECT_EQ(SCDraw_FillStyle(), kFillStyleNormal);
}

TEST(BasicShapeGradientAngle, TurnsWithTheBaselineAndStaysBelowAFullTurn)
{
    const struct
    {
        int16_t angle;
        uint16_t baseline;
        int16_t expected;
    } cases[] = {
        {45, 0, 45},        {45, 0x4000, 315}, // a quarter turn clockwise is 270 degrees counter-clockwise
        {350, 0x4000, 260},                    // 620 wraps
        {300, 0xC000, 30},  {-30, 0, -30},     // the remainder keeps the angle's sign
        {-400, 0, -40},     {0, 0x2000, 315},  {10, 0x0001, 9}, // 369.99 truncates to 369
    };
    for (const auto& entry : cases)
        EXPECT_EQ(SDapBasicShape::GradientAngle(entry.angle, entry.baseline), entry.expected)
            << entry.angle << " " << entry.baseline;
}

TEST(FillStyleScope, RestoresTheStyleOnEveryWayOut)
{
    SCDraw_Set_FillStyle(kFillStyleRadialGradient);
    try {
        const StFillStyle scope(kFillStyleLinearGradient);
        EXPECT_EQ(SCDraw_FillStyle(), kFillStyleLinearGradient);
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(SCDraw_FillStyle(), kFillStyleRadialGradient);
    SCDraw_ResetFillState();
}

TEST_F(BasicShapeElementTest, EngineFailuresFallBackToTheEmptyFrame)
{
    ErrorLogCapture log;
    SSiteGraphic fill = NewSite(SSite::kFillKind);
    fill.GetSiteStruct().effectId = 0x9000; // no such effect family
    fill.Draw(kIdentity, 0, nullptr);
    EXPECT_EQ(log.take(), 1u);
    ASSERT_FALSE(context.paints().empty());
    EXPECT_EQ(context.paints().back().stroke, QColor(0, 0, 255));

    // A gradient style the device does not know is an engine failure too, and leaves no style behind.
    context.clear();
    fill.GetSiteStruct().effectId = 0;
    fill.GetSiteStruct().doLevel = 0xFFFF;
    fill.GetSiteStruct().gradientData.style = 9;
    fill.Draw(kIdentity, 0, nullptr);
    EXPECT_GE(log.take(), 1u);
    EXPECT_EQ(context.paints().back().stroke, QColor(0, 0, 255));
    EXPECT_EQ(SCDraw_FillStyle(), kFillStyleNormal);
}

TEST_F(BasicShapeElementTest, BoundsAndUpdateGoThroughFreshRecords)
{
    SSiteGraphic star = StarShape();
    Rect bounds;
    star.GetBounds(&bounds, nullptr);
    EXPECT_GE(bounds.left, 99);
    EXPECT_LE(bounds.right, 701);
    EXPECT_GT(bounds.right - bounds.left, 500);
    star.CalcBoundingRect(kIdentity, nullptr);
    EXPECT_EQ(star.GetSiteStruct().bounds.left, bounds.left - 1);

    // An unchanged site needs nothing redrawn; another outline graphic needs everything.
    star.GetSiteStruct().doLevel = 0;
    SDapBasicShape same(star, 0);
    same.Update(nullptr);
    EXPECT_EQ(star.GetSiteStruct().doLevel, 0);

    SDapBasicShape before(star, 0);
    ASSERT_TRUE(star.SetMiscGraphicFile(pwtest::fixturePath("epsdap/square.eps")));
    before.Update(nullptr);
    EXPECT_EQ(star.GetSiteStruct().doLevel, 0xFFFE);
}

// Draws a site into an image the size of its 800-unit canvas scaled down to 96 pixels.
QImage Render(SSite& site)
{
    constexpr int kSize = 96;
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kSize / 800.0, kSize / 800.0);
    GPainterContext context(painter);
    SCDraw_ResetFillState();
    SDapLib::InitContextDrawDevice(&context);
    site.Draw(kIdentity, 0x2000, nullptr);
    SDapLib::CloseDrawDevice();
    SCDraw_ResetFillState();
    return image;
}

TEST(BasicShapeGolden, ShapeWithAnEffectAndGradientFill)
{
    SGraphicDataCache::Shared().Clear();
    SSiteGraphic star = StarShape();
    star.GetSiteStruct().effectId = 0x4014; // a shadow down to the right
    star.SetColorSet(32, {}, kNumberedColorsetId);
    EXPECT_TRUE(
        pwtest::matchesGoldenImage(Render(star), QStringLiteral("model/basic-shape-shadow.png"), 24, 12));

    SSiteGraphic fill = NewSite(SSite::kFillKind);
    fill.SetGradientStyle(kFillStyleLinearGradient);
    fill.SetGradientStart(kRed);
    fill.SetGradientEnd(kBlue);
    fill.SetGradientAngle(30);
    EXPECT_TRUE(pwtest::matchesGoldenImage(Render(fill), QStringLiteral("model/gradient-fill.png"), 24, 12));
}

} // namespace
