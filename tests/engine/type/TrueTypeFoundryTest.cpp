/*
 * Tests TrueType reading from font bytes up to foundry answers, on a DejaVu font that PatchedFont
 * can alter. Glyphs are read into a GlyphOutline in font units, converted to a cubic Outline
 * scaled to 16 bits, and served through TrueTypeFoundry by message index. Malformed composites and
 * oversized boxes must give error codes, and the shared glyph sets must be dropped once no foundry
 * uses them. Replacements have to be set before Build, because the built font does not see later
 * ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PatchedFont.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/Outline.h"
#include "engine/type/SGlyphMan.h"
#include "engine/type/TrueTypeAccess.h"
#include "engine/type/TrueTypeFoundry.h"

namespace {

class TrueTypeFont : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running without a font. TearDown still runs
        // afterwards.
        if (!font.IsLoaded())
            GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    void TearDown() override { SGlyphMan::CloseGlobals(); }

    GlyphOutline Read(const SPolyFont& f, char32_t character)
    {
        GlyphOutline o;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the caller gets the outline as the call left it.
        EXPECT_EQ(GetGlyphOutlineFM(f, f.MapCharToGlyph(character), &o), kTrueTypeOk);
        return o;
    }

    PatchedFont font;
};

// A composite component: glyph index, word arguments as x/y offsets, optional 2.14 scale.
QByteArray Component(uint32_t glyph, int16_t dx, int16_t dy, bool more, int16_t scale = 0)
{
    QByteArray bytes;
    // The flags say that the arguments are words (0x0001), that they are offsets (0x0002), that a
    // scale follows (0x0008) and that another component comes after this one (0x0020). The last
    // component must leave 0x0020 clear, or the reader would go on past the glyph. A scale of 0
    // stands for none.
    PutWord(&bytes, uint16_t(0x0001 | 0x0002 | (more ? 0x0020 : 0) | (scale ? 0x0008 : 0)));
    PutWord(&bytes, uint16_t(glyph));
    PutWord(&bytes, uint16_t(dx));
    PutWord(&bytes, uint16_t(dy));
    if (scale)
        PutWord(&bytes, uint16_t(scale));
    return bytes;
}

TEST_F(TrueTypeFont, ReadsGlobalMetricsAndSimpleGlyphs)
{
    const SPolyFont f(font.Build());
    GlobalGlyphMetrics global;
    ASSERT_EQ(GetFontGlobalGlyphMetrics(f, &global), kTrueTypeOk);
    EXPECT_EQ(global.unitsPerEm, 2048);
    EXPECT_GT(global.ascender, 0);
    EXPECT_LT(global.descender, 0);

    const GlyphOutline o = Read(f, U'o');
    // The letter has an outer and an inner contour.
    EXPECT_EQ(o.ContourCount(), 2);
    GlyphMetrics m;
    ASSERT_EQ(GetFontGlyphMetrics(f, U'o', &m), kTrueTypeOk);
    EXPECT_EQ(m.hasOutline, 1);
    EXPECT_GT(m.advanceWidth, m.xMax - m.xMin);
    for (std::size_t i = 0; i < o.x.size(); ++i) {
        EXPECT_GE(o.y[i], m.yMin);
        EXPECT_LE(o.y[i], m.yMax);
    }

    // The space has metrics but no outline; a character outside the font has no glyph.
    ASSERT_EQ(GetFontGlyphMetrics(f, U' ', &m), kTrueTypeOk);
    EXPECT_EQ(m.hasOutline, 0);
    EXPECT_EQ(GetFontGlyphMetrics(f, U'\U000E0100', &m), kTrueTypeNoGlyph);
    EXPECT_EQ(GetCharGlyphIndexFM(f, U'\U000E0100'), kTrueTypeNoGlyph);
}

TEST_F(TrueTypeFont, CompositeComponentsFollowInOrderMovedAndScaled)
{
    // These indexes come from the original font and stay valid in the built one, since Build keeps
    // the glyph order.
    const uint32_t o = font.Glyph(U'o'), l = font.Glyph(U'l');
    font.ReplaceGlyph(font.Glyph(U'A'),
                      CompositeHeader() + Component(o, 0, 0, true) + Component(l, 500, 0, false));
    font.ReplaceGlyph(font.Glyph(U'B'), CompositeHeader() + Component(o, 100, 0, false, 0x2000)); // half size
    const SPolyFont f(font.Build());
    const GlyphOutline plainO = Read(f, U'o'), plainL = Read(f, U'l');

    const GlyphOutline both = Read(f, U'A');
    ASSERT_EQ(both.ContourCount(), plainO.ContourCount() + plainL.ContourCount());
    ASSERT_EQ(both.PointCount(), plainO.PointCount() + plainL.PointCount());
    const int32_t shift = both.x[0] - plainO.x[0]; // the left bearing shift of the whole glyph
    EXPECT_EQ(both.y[0], plainO.y[0]);
    // The components' points follow one another, so the second component starts at the point count
    // of the first.
    const std::size_t first = std::size_t(plainO.PointCount());
    EXPECT_EQ(both.x[first] - shift, plainL.x[0] + 500);
    EXPECT_EQ(both.y[first], plainL.y[0]);

    const GlyphOutline half = Read(f, U'B');
    ASSERT_EQ(half.PointCount(), plainO.PointCount());
    // Halving rounds to whole units, hence the tolerance of 1. Every seventh point is enough of a
    // sample.
    for (std::size_t i = 0; i < half.x.size(); i += 7)
        EXPECT_NEAR(half.y[i], plainO.y[i] / 2.0, 1.0) << i;
    // The difference of two points cancels the offset of 100 and any bearing shift, leaving the
    // scale alone.
    EXPECT_NEAR(half.x[1] - half.x[0], (plainO.x[1] - plainO.x[0]) / 2.0, 1.0);
}

TEST_F(TrueTypeFont, MalformedGlyphsFailWithoutHanging)
{
    const uint32_t a = font.Glyph(U'A');
    font.ReplaceGlyph(a, CompositeHeader() + Component(a, 0, 0, false)); // includes itself
    QByteArray badCount;
    // 0xFFFE is -2. Of the negative contour counts only -1 has a meaning, as the mark of a
    // composite.
    PutWord(&badCount, 0xFFFE);
    for (int i = 0; i < 4; ++i)
        PutWord(&badCount, 0);
    font.ReplaceGlyph(font.Glyph(U'B'), badCount);
    QByteArray truncated;
    PutWord(&truncated, 2); // two contours promised, nothing follows the box
    for (int i = 0; i < 4; ++i)
        PutWord(&truncated, 0);
    // Build pads these 10 bytes to 12, which is still too short for the two end points of two
    // bytes each.
    font.ReplaceGlyph(font.Glyph(U'C'), truncated);
    const SPolyFont f(font.Build());

    GlyphOutline outline;
    // A glyph that includes itself must end in an error and not in endless recursion, with no
    // points left behind.
    EXPECT_EQ(GetGlyphOutlineFM(f, a, &outline), kTrueTypeBadData);
    EXPECT_EQ(outline.PointCount(), 0);
    EXPECT_EQ(GetGlyphOutlineFM(f, f.MapCharToGlyph(U'B'), &outline), kTrueTypeBadContourCount);
    EXPECT_EQ(GetGlyphOutlineFM(f, f.MapCharToGlyph(U'C'), &outline), kTrueTypeBadData);
}

TEST(TrueTypeConversion, ContoursBecomeCubicPathsAndShortContoursAreSkipped)
{
    GlyphOutline glyph;
    // A two-point contour, an on-curve square, and a circle of four off-curve points.
    glyph.endPoints = {1, 5, 9};
    glyph.onCurve = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    glyph.x = {0, 50, 0, 100, 100, 0, 50, 100, 50, 0};
    glyph.y = {0, 50, 100, 100, 0, 0, 100, 50, 0, 50};
    Outline path;
    // The arguments put the left edge at 0, the top at 100 and the box size at 100, so a font unit
    // is 655.36 path units.
    ASSERT_EQ(ConvertTrueTypeGlyph(glyph, 0, 100, 100, &path), 0);
    // The first contour has only two points and encloses nothing, so two of the three remain.
    EXPECT_EQ(path.contours, 2);
    ASSERT_EQ(path.commandCount, 2);
    EXPECT_EQ(path.commands[0], Outline::kMoveBit | Outline::kStraightBit | 3); // starts at the last point
    EXPECT_EQ(path.commands[1], Outline::kLastBit | Outline::kMoveBit | 4);     // four curves
    // The square gives a start and three line ends. The circle gives a start and four curves of
    // three points each, 13 in all.
    ASSERT_EQ(path.count, 4 + 13);
    // The square starts at its last point (0, 0) in font units: x 0, y down from the top 100.
    EXPECT_EQ(path.x[0], 0);
    // The full height would be 65536, which is one more than 16 bits hold, so it is limited to
    // 65535.
    EXPECT_EQ(path.y[0], 65535);
    // The circle starts midway between its first and last points (25, 75) -> y 25.
    EXPECT_EQ(path.x[4], 16384);
    EXPECT_EQ(path.y[4], 16384);
    // First curve: controls two thirds of the way to (50, 100), ending midway to (100, 50).
    EXPECT_NEAR(path.x[5], (25 + 2 * 50) / 3.0 * 655.36, 700);
    EXPECT_NEAR(path.y[5], (100 - (75 + 2 * 100) / 3.0) * 655.36, 700);
    EXPECT_EQ(path.x[7], 49152);
    EXPECT_EQ(path.y[7], 16384);
    // The last curve closes on the start point.
    EXPECT_EQ(path.x[16], path.x[4]);
    EXPECT_EQ(path.y[16], path.y[4]);

    // A box size of 0x4000 is refused, whatever the glyph holds.
    EXPECT_EQ(ConvertTrueTypeGlyph(glyph, 0, 100, 0x4000, &path), TYPERESULT_TOO_BIG);
}

TEST_F(TrueTypeFont, FoundryGivesMetricsInkAndOutlines)
{
    const SPolyFont f(font.Build());
    // Index 0 is 'H', 1 is 'o', 2 is the space, and 3 is a character the font does not have.
    TrueTypeFoundry foundry(f, U"Ho \U000E0100");
    FoundryGlobalMetrics global;
    ASSERT_EQ(foundry.Forge(Foundry::kGlobalMetrics, &global, 0, 0, 0xFFFF, 0xFFFF), 0);
    EXPECT_EQ(global.metricsAvailable, 1);
    // Lines are measured downwards from the top, so a higher line has a smaller value.
    EXPECT_LT(global.ascentLine, global.xHeightLine);
    EXPECT_LT(global.xHeightLine, global.baseLine);
    EXPECT_LT(global.baseLine, global.descentLine);
    // A word space is as wide as the font's own space.
    GlobalGlyphMetrics box;
    GlyphMetrics space;
    ASSERT_EQ(GetFontGlobalGlyphMetrics(f, &box), 0);
    ASSERT_EQ(GetFontGlyphMetrics(f, U' ', &space), 0);
    // Widths are scaled by the longer side of the font box, not by the em. With a box side of
    // 4000, an advance of 651 would give 651 * 65536 / 4000 = 10665.
    const int32_t emBox = std::max(box.xMax - box.xMin, box.yMax - box.yMin);
    EXPECT_EQ(global.spaceWidth, space.advanceWidth * 65536 / emBox);

    FoundryCharMetrics h;
    ASSERT_EQ(foundry.Forge(Foundry::kCharMetrics, &h, 0, 0, 0xFFFF, 0xFFFF), 0);
    EXPECT_GT(h.width, 0);
    EXPECT_LE(h.smallestY, global.ascentLine + 8000);
    EXPECT_EQ(h.largestY, global.baseLine); // 'H' stands on the base line

    uint32_t ink = 7;
    EXPECT_EQ(foundry.Forge(Foundry::kHasInk, &ink, 1, 0, 0xFFFF, 0xFFFF), 0);
    EXPECT_EQ(ink, 1u);
    EXPECT_EQ(foundry.Forge(Foundry::kHasInk, &ink, 2, 0, 0xFFFF, 0xFFFF), 0);
    EXPECT_EQ(ink, 0u);

    Outline path;
    ASSERT_EQ(foundry.Forge(Foundry::kOutline, &path, 1, 0, 0xFFFF, 0xFFFF), 0);
    EXPECT_EQ(path.contours, 2);
    EXPECT_NE(path.commands[path.commandCount - 1] & Outline::kLastBit, 0);
    // A character without glyph builds an empty path and still succeeds.
    ASSERT_EQ(foundry.Forge(Foundry::kOutline, &path, 3, 0, 0xFFFF, 0xFFFF), 0);
    EXPECT_EQ(path.count, 0);
    EXPECT_EQ(foundry.Forge(Foundry::kIsWordSpace, &ink, 0, 0, 0xFFFF, 0xFFFF),
              TYPERESULT_UNSUPPORTED_FOUNDRY);
}

TEST_F(TrueTypeFont, OversizedFontBoxFailsTheMetrics)
{
    // 0x5000 is 20480, which takes the box beyond the size that the conversion accepts, so the
    // metrics must fail instead of overflowing.
    font.SetHeadWord(40, 0x5000); // x maximum
    const SPolyFont f(font.Build());
    TrueTypeFoundry foundry(f, U"H");
    FoundryGlobalMetrics global;
    EXPECT_EQ(foundry.Forge(Foundry::kGlobalMetrics, &global, 0, 0, 0xFFFF, 0xFFFF), TYPERESULT_TOO_BIG);
}

TEST_F(TrueTypeFont, GlyphSetsAreSharedAndUnusedOnesDropped)
{
    SGlyphMan* man = GetGlyphMan();
    const SPolyFont f(font.Build());
    HORef<SGlyphSet> set = man->GetGlyphSet(f);
    // Asking again for the same font must return the same set, and asking a set for the same
    // character the same glyph.
    EXPECT_TRUE(set.sharesWith(man->GetGlyphSet(f)));
    EXPECT_TRUE(set->GetGlyph(U'H').sharesWith(set->GetGlyph(U'H')));
    {
        TrueTypeFoundry foundry(f, U"H");
        // The count is for the foundry. The reference held in this test does not add to it, which
        // is why the set can be dropped below.
        EXPECT_EQ(set->useCount, 1);
        // Five more fonts fill the cache; the set in use survives the trimming.
        for (int size = 10; size < 16; ++size)
            man->GetGlyphSet(
                SPolyFont(QRawFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), size)));
        EXPECT_LE(man->SetCount(), SGlyphMan::kMaxSets);
        EXPECT_TRUE(set.sharesWith(man->GetGlyphSet(f)));
    }
    // The foundry is gone by now, so even the set that the test still refers to leaves the cache.
    man->DeleteUnusedGlyphs();
    EXPECT_EQ(man->SetCount(), 0u);
}

} // namespace
