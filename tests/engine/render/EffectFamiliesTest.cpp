/*
 * Draws a star or a short line of box letters with many effect recipes and checks the paints that
 * result: colours, order, line widths and number. The fixture opens a drawing device on a
 * recording context before a test and closes it afterwards; tests that draw repeatedly clear the
 * context in between, so that paints() holds a single drawing. The golden test stands outside the
 * fixture and opens its own device on a QPainter. Colours handed to a shape are palette values,
 * which is why expected colours go through Palette().
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <set>

#include "RenderFixtures.h"
#include "../type/BoxFoundry.h"
#include "engine/device/DrawColors.h"
#include "engine/device/GPainterContext.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/shapes/BasicShapes.h"
#include "engine/type/MessageDrawing.h"
#include "support/TestSupport.h"

using namespace renderfixtures;

namespace {

struct Family
{
    // Also serves as the golden image's file name and selects exceptions in the colour checks, so
    // renaming a family affects both.
    const char* name;
    EffectData recipe;
    uint16_t passes;
};

const std::vector<Family>& Families()
{
    // The order fixes a family's place on the contact sheet, four to a row.
    static const std::vector<Family> families = {
        {"plain", Recipe(EffectData::kPlain, 1), 1},
        {"strata", Recipe(EffectData::kStrata, 3, 0, 0x4000), 1},
        {"outlines", Recipe(EffectData::kOutlines, 3), 3},
        {"balloon", Recipe(EffectData::kBalloon, 1), 1},
        {"anchored-shadow", Recipe(EffectData::kAnchoredShadow, 1, 14000, 0x2800), 1},
        {"floating-shadow", Recipe(EffectData::kFloatingShadow, 1, 14000, 0xE000), 2},
        {"layer", Recipe(EffectData::kLayer, 2, 3000, 0x2000), 3},
        {"block", Recipe(EffectData::kBlock, 2, 5000, 0x2000), 2},
        {"perspective", Recipe(EffectData::kPerspective, 2, 12000, 0, 0), 3},
        // Styles and stage colours of the banded and extruded families.
        {"strata-vertical", Recipe(EffectData::kStrata, 4, 0, 0x1000), 1},
        {"strata-nested", Recipe(EffectData::kStrata, 3, 0, 0x4000, 2), 1},
        {"strata-corner", Recipe(EffectData::kStrata, 3, 0, 0x4000, 4), 1},
        {"shadow-bands", Recipe(EffectData::kAnchoredShadow, 3, 16000, 0x3000), 1},
        {"block-bands", Recipe(EffectData::kBlock, 3, 7000, 0x6000), 2},
        {"block-edges", Recipe(EffectData::kBlock, 1, 6000, 0xE000), 2},
        {"perspective-turning", Recipe(EffectData::kPerspective, 4, 6000, 0x0400, 0x20), 5},
        {"perspective-zoom", Recipe(EffectData::kPerspective, 3, 12000, 0, 2), 4},
        {"perspective-layered", Recipe(EffectData::kPerspective, 3, 8000, 0, 1), 4},
    };
    return families;
}

DapBasicShape ShapeFor(const Family& f, const uint32_t* colours)
{
    return ShapeOf(Star(), f.recipe, colours);
}

class EffectFamiliesTest : public ::testing::Test
{
protected:
    void SetUp() override { SDapLib::InitContextDrawDevice(&context); }
    // Runs before the fixture's members are destroyed, so the device is closed while the context
    // it draws on still exists.
    void TearDown() override { SDapLib::CloseDrawDevice(); }

    GRecordingContext context;
};

TEST_F(EffectFamiliesTest, EveryFamilyDrawsItsPassesInItsColours)
{
    std::array<uint32_t, 23> colours = kColours;
    for (const Family& f : Families()) {
        context.clear();
        // Built anew for each family, because drawing changes the shape's progress.
        DapBasicShape s = ShapeFor(f, colours.data());
        ASSERT_EQ(DaptypeDrawBasicShape(&s), 0) << f.name;
        // Progress counts the passes still to be drawn, so a complete drawing ends at 0.
        EXPECT_EQ(s.progress, 0) << f.name;
        const auto paints = context.paints();
        ASSERT_FALSE(paints.empty()) << f.name;
        // The colours painted besides the face's outline.
        std::set<QRgb> painted;
        // Filled paints count by their fill. Paints that only stroke count by their line colour,
        // unless it is surface 3, the outline of the face.
        for (const auto& p : paints)
            if (p.mode != GContext::DrawingMode::Stroke)
                painted.insert(p.fill.rgb());
            else if (p.stroke.rgb() != Palette(colours[3]))
                painted.insert(p.stroke.rgb());
        // The face is drawn last, in surface 2 (a balloon's letter comes before its glint; strata are bands).
        const std::string name = f.name;
        // A prefix test, so the variants such as "strata-nested" are left out too.
        if (name.rfind("strata", 0) != 0) {
            const auto& face = name == "balloon" ? paints[paints.size() - 2] : paints.back();
            EXPECT_EQ(face.fill.rgb(), Palette(colours[2])) << f.name;
        }
        if (name != "plain" && name != "outlines") {
            // One colour would be the face alone; a second one must come from the effect.
            EXPECT_GT(painted.size(), 1u) << f.name << ": the effect adds surfaces of its own";
        }
    }
}

TEST_F(EffectFamiliesTest, SurfacesOfTheFamilies)
{
    std::array<uint32_t, 23> colours = kColours;
    const auto fillsOf = [&](const EffectData& recipe) {
        context.clear();
        Family f{"", recipe, 1};
        DapBasicShape s = ShapeFor(f, colours.data());
        EXPECT_EQ(DaptypeDrawBasicShape(&s), 0);
        std::vector<QRgb> fills;
        // Runs of the same fill are joined into one entry, so the list shows the order of colour
        // changes and not the number of paints: fills A, A, B, A give A, B, A.
        for (const auto& p : context.paints())
            if (p.mode != GContext::DrawingMode::Stroke && (fills.empty() || fills.back() != p.fill.rgb()))
                fills.push_back(p.fill.rgb());
        return fills;
    };
    // A one-stage layer: the layer in surfaces 4 and 5, then the face.
    EXPECT_EQ(fillsOf(Recipe(EffectData::kLayer, 1, 3000, 0x2000)),
              (std::vector<QRgb>{Palette(colours[4]), Palette(colours[2])}));
    // Strata with equal stage colours is a plain face.
    colours[3] = colours[4] = colours[2];
    colours[5] = 0;
    EXPECT_EQ(fillsOf(Recipe(EffectData::kStrata, 3, 0, 0x4000)), (std::vector<QRgb>{Palette(colours[2])}));
    // The lambda holds the colours by reference, so the equal stage colours would otherwise carry
    // over into the next drawings.
    colours = kColours;
    // Strata bands take the stage colours top to bottom.
    EXPECT_EQ(fillsOf(Recipe(EffectData::kStrata, 3, 0, 0x4000)),
              (std::vector<QRgb>{Palette(colours[2]), Palette(colours[3]), Palette(colours[4])}));
    // Block sides from the back, banded by the side colours, then the face.
    const std::vector<QRgb> block = fillsOf(Recipe(EffectData::kBlock, 2, 3000, 0x2000));
    // The sides may change colour several times, so only the ends of the list are fixed: the far
    // side colour first, then the near one directly before the face.
    ASSERT_GE(block.size(), 3u);
    EXPECT_EQ(block.front(), Palette(colours[5]));
    EXPECT_EQ(block[block.size() - 2], Palette(colours[4]));
    EXPECT_EQ(block.back(), Palette(colours[2]));
}

TEST_F(EffectFamiliesTest, OutlinesWidenFromTheOutsideIn)
{
    std::array<uint32_t, 23> colours = kColours;
    for (uint8_t style : {0, 2}) {
        context.clear();
        Family f{"outlines", Recipe(EffectData::kOutlines, 3, 0, 0, style), 3};
        DapBasicShape s = ShapeFor(f, colours.data());
        ASSERT_EQ(DaptypeDrawBasicShape(&s), 0);
        const auto paints = context.paints();
        // Style 2 adds one paint to the three outlines.
        ASSERT_EQ(paints.size(), style == 2 ? 4u : 3u);
        // Strictly falling widths matter, because a later line as wide as the one before would
        // cover it and leave no rim visible.
        for (std::size_t i = 1; i < paints.size(); ++i)
            EXPECT_LT(paints[i].lineWidth, paints[i - 1].lineWidth);
        // With three stages the outlines use surfaces 3 to 5, and the widest takes the last.
        EXPECT_EQ(paints[0].stroke.rgb(), Palette(colours[5])); // the outermost outline
    }
}

TEST_F(EffectFamiliesTest, PlainStagesAlternateAndFailuresKeepTheProgress)
{
    std::array<uint32_t, 23> colours = kColours;
    BoxFoundry foundry("aaa");
    Typemessage m = Message(&foundry, 3, 900, 300, colours.data());
    // Two stages over three letters: the third letter returns to the first stage's fill, surface
    // 2.
    m.recipe = Recipe(EffectData::kPlain, 2);
    ASSERT_EQ(DrawMessage(&m), 0);
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 3u);
    EXPECT_EQ(paints[0].fill.rgb(), Palette(colours[2]));
    EXPECT_EQ(paints[1].fill.rgb(), Palette(colours[3]));
    EXPECT_EQ(paints[2].fill.rgb(), Palette(colours[2]));
    EXPECT_EQ(paints[0].stroke.rgb(), Palette(colours[4])); // the outline is surface k + 2

    // Only the last pass of three is redrawn at level 1.
    context.clear();
    m.recipe = Recipe(EffectData::kLayer, 2, 3000, 0x2000);
    // Two layer stages and the face make three passes. With one pass left, only the face is drawn:
    // three letters, three paints, in surface 2.
    m.progress = 1;
    ASSERT_EQ(DrawMessage(&m), 0);
    EXPECT_EQ(context.paints().size(), 3u);
    EXPECT_EQ(context.paints()[0].fill.rgb(), Palette(colours[2]));
}

TEST_F(EffectFamiliesTest, BalloonsCycleSixFillsAndStagger)
{
    std::array<uint32_t, 23> colours = kColours;
    BoxFoundry foundry("aaaaaaa");
    // Seven letters for six fills, so the last one shows the cycle starting again.
    Typemessage m = Message(&foundry, 7, 1400, 200, colours.data());
    m.recipe = Recipe(EffectData::kBalloon, 1);
    m.style = TypeStyle::kStaggered;
    ASSERT_EQ(DrawMessage(&m), 0);
    std::vector<QRectF> balloons;
    for (const auto& p : context.paints())
        for (int n = 0; n < 6; ++n)
            if (p.fill.rgb() == Palette(colours[4 + n]) && p.mode != GContext::DrawingMode::Stroke) {
                // The number of balloons found so far gives the fill expected next: after six, 6 %
                // 6 = 0 asks for the first one again.
                EXPECT_EQ(balloons.size() % 6, std::size_t(n));
                balloons.push_back(p.path.boundingRect());
            }
    ASSERT_EQ(balloons.size(), 7u);
    // Vertical coordinates grow downward, so a larger top means a lower balloon.
    EXPECT_GT(balloons[1].top(), balloons[0].top() + 1); // odd balloons hang lower
    EXPECT_NEAR(balloons[2].top(), balloons[0].top(), 1);
}

QImage Render(const Family& f, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shape is laid out for a canvas of 800 units: size 96 scales it by 0.12, and 200 by 0.25.
    painter.scale(size / 800.0, size / 800.0);
    GPainterContext context(painter);
    SDapLib::InitContextDrawDevice(&context);
    DapBasicShape s = ShapeFor(f, kColours.data());
    EXPECT_EQ(DaptypeDrawBasicShape(&s), 0) << f.name;
    // The device is closed before the function's local context and painter go away.
    SDapLib::CloseDrawDevice();
    return image;
}

TEST(EffectFamiliesGolden, ImagesMatchAndContactSheetIsWritten)
{
    constexpr int kSize = 96;
    constexpr int kSheetSize = 200;
    const std::vector<Family>& families = Families();
    // Adding 3 before dividing rounds the rows up: 18 families need (18 + 3) / 4 = 5 rows.
    QImage sheet(kSheetSize * 4, kSheetSize * int((families.size() + 3) / 4),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    for (std::size_t i = 0; i < families.size(); ++i) {
        const Family& f = families[i];
        const QImage image = Render(f, kSize);
        // Drawn again at the larger size, as enlarging the small image would blur it. Entry 5 goes
        // to column 1, row 1, at 200, 200.
        sheetPainter.drawImage(int(i % 4) * kSheetSize, int(i / 4) * kSheetSize, Render(f, kSheetSize));
        EXPECT_TRUE(pwtest::matchesGoldenImage(
            image, QStringLiteral("engine/render/%1.png").arg(QLatin1String(f.name)), 24, 12))
            << f.name;
    }
    // Painting on the sheet is finished before the image is saved.
    sheetPainter.end();
    // In the build tree, for a person to look at.
    EXPECT_TRUE(sheet.save(pwtest::outputPath(QStringLiteral("engine/render/effect-families.png"))));
}

} // namespace
