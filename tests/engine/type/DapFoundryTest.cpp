/*
 * Checks how DapFoundry answers Forge commands and how GetDapFontCharacter finds a glyph record,
 * using small fonts built in memory from three known records. A message index picks a character
 * from kCharacters, the character picks a glyph, and that glyph's record supplies the metrics, the
 * ink flag or the outline. Later tests damage or shorten the same bytes and expect a result code
 * in place of a read outside the buffer. The font bytes are handed over as a span, so the tests
 * keep them alive while the foundry is in use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DapFontFixture.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/Outline.h"
#include "engine/type/DapFoundry.h"

namespace {

// Glyph 0 a box, glyph 1 a space without ink, glyph 2 a triangle.
const std::vector<dapfont::GlyphRecord>& Records()
{
    // Path numbers are x, y pairs, so the box runs from (100, 100) to (900, 900). The list is
    // static because callers keep references into it after the call returns.
    static const std::vector<dapfont::GlyphRecord> records{
        {{800, 10000, 60000}, dapfont::PolygonPath({100, 100, 900, 100, 900, 900, 100, 900})},
        {{300, 0, 0}, {}},
        {{600, 20000, 52000}, dapfont::PolygonPath({0, 300, 600, 800, 0, 800})},
    };
    return records;
}

std::vector<uint8_t> ThreeGlyphFont()
{
    // The pairs map a glyph to a record. Glyph 0 has no pair and ends up with record 0.
    return dapfont::Build(3, Records(), {{1, 1}, {2, 2}});
}

// Message indexes 0..2 are glyphs 0..2; index 3 is a character beyond the glyph count.
const std::u32string kCharacters{0, 1, 2, 500};

// A 16-bit box fraction of a coordinate in the fixture's 1000-unit em, as the Dap path stores it.
uint16_t Em(int units)
{
    // The coordinate is cut to 12 bits, moved up by 4, and 8 fills the middle of the lost range:
    // 100 gives 409, then 6544 | 8 = 6552. Units must stay below 1000, because 1000 gives 4096 and
    // the shifted value no longer fits 16 bits.
    return uint16_t((units * 4096 / 1000) << 4 | 8);
}

TEST(DapFoundry, GlobalMetricsComeFromTheHeaderAndTheMetricGlyphs)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> font;
        // Both values follow the record behind the metric glyphs. The x-height line is its
        // smallest y, 10000 or 20000, and the word space is a third of its width: 800 / 3 = 266
        // for the box, 600 / 3 = 200 for the triangle.
        uint16_t xHeightLine, spaceWidth;
    } cases[] = {
        // 'p' and 'E' lie beyond three glyphs and read glyph 0.
        {"small", ThreeGlyphFont(), 10000, 800 / 3},
        {"with p and E", dapfont::Build(128, Records(), {{'p', 2}, {'E', 2}}), 20000, 200},
    };
    for (const Case& c : cases) {
        DapFoundry foundry(c.font, kCharacters);
        FoundryGlobalMetrics m;
        ASSERT_EQ(foundry.Forge(Foundry::kGlobalMetrics, &m, 0, 0, 0, 0), 0) << c.what;
        // The ascent, base and descent lines are equal for both fonts, so they must not depend on
        // the metric glyphs.
        EXPECT_EQ(m.ascentLine, 6000) << c.what;
        EXPECT_EQ(m.xHeightLine, c.xHeightLine) << c.what;
        EXPECT_EQ(m.baseLine, 52000) << c.what;
        EXPECT_EQ(m.descentLine, 64000) << c.what;
        EXPECT_EQ(m.spaceWidth, c.spaceWidth) << c.what;
        EXPECT_EQ(m.metricsAvailable, 1) << c.what;
    }
}

TEST(DapFoundry, CharacterMetricsAndInkPerGlyph)
{
    const std::vector<uint8_t> font = ThreeGlyphFont();
    DapFoundry foundry(font, kCharacters);
    // Index 3 is character 500, past the glyph count, while -1 and 40 lie outside the
    // four-character message. All three must fall back to record 0 and still succeed.
    struct Case
    {
        int16_t index;
        std::size_t record;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {40, 0}};
    for (const Case& c : cases) {
        FoundryCharMetrics m;
        ASSERT_EQ(foundry.Forge(Foundry::kCharMetrics, &m, c.index, 0, 0, 0), 0) << c.index;
        const FoundryCharMetrics& expected = Records()[c.record].metrics;
        EXPECT_EQ(m.width, expected.width) << c.index;
        EXPECT_EQ(m.smallestY, expected.smallestY) << c.index;
        EXPECT_EQ(m.largestY, expected.largestY) << c.index;
        // 7 matches neither expected answer, so a call that succeeds without writing the flag is
        // caught.
        uint32_t ink = 7;
        ASSERT_EQ(foundry.Forge(Foundry::kHasInk, &ink, c.index, 0, 0, 0), 0) << c.index;
        EXPECT_EQ(ink, c.record == 1 ? 0u : 1u) << c.index;
    }
    // Ending the use returns no data, so a null result pointer must be accepted.
    EXPECT_EQ(foundry.Forge(Foundry::kEndOfUse, nullptr, 0, 0, 0, 0), 0);
    // These commands must be reported as unsupported, so that a caller does not take the untouched
    // flag for an answer.
    for (const uint16_t command : {4, 5, 6, 7, 10, 12}) {
        uint32_t flag = 0;
        EXPECT_EQ(foundry.Forge(command, &flag, 0, 0, 0, 0), TYPERESULT_UNSUPPORTED_FOUNDRY) << command;
    }
}

TEST(DapFoundry, CharactersBeyondTheCountStartAtGlyphZero)
{
    const std::vector<uint8_t> font = ThreeGlyphFont();
    // 3 is the first character past the count. It and the larger ones must succeed with the start
    // of glyph 0's record, not fail.
    for (const uint32_t c : {0u, 1u, 2u, 3u, 0xFFFFu, 0x10FFFFu}) {
        std::size_t start = 0;
        ASSERT_EQ(GetDapFontCharacter(font, c, &start), 0) << c;
        EXPECT_EQ(start, dapfont::RecordOffset(font, c < 3 ? uint16_t(c) : 0)) << c;
    }
}

TEST(DapFoundry, OutlinesDecodeTheGlyphPath)
{
    const std::vector<uint8_t> font = ThreeGlyphFont();
    DapFoundry foundry(font, kCharacters);
    struct Case
    {
        int16_t index;
        uint16_t vertices;
        int left, top, right, bottom; // em units
    } cases[] = {
        {0, 4, 100, 100, 900, 900}, {2, 3, 0, 300, 600, 800}, {3, 4, 100, 100, 900, 900}, {1, 0, 0, 0, 0, 0}};
    // Both outline commands must build the same path from the record.
    for (const uint16_t command : {Foundry::kOutline, Foundry::kMeasuringOutline}) {
        for (const Case& c : cases) {
            auto path = std::make_unique<Outline>();
            path->count = 99; // must be started afresh
            ASSERT_EQ(foundry.Forge(command, path.get(), c.index, 0, 0, 0), 0) << c.index;
            ASSERT_EQ(path->count, c.vertices) << c.index;
            EXPECT_EQ(path->closed, 1) << c.index;
            // An empty path still counts as closed, but it has no last command and no extremes, so
            // the checks below cannot apply to it.
            if (c.vertices == 0) {
                EXPECT_EQ(path->contours, 0) << c.index;
                continue;
            }
            EXPECT_EQ(path->contours, 1) << c.index;
            EXPECT_NE(path->commands[path->commandCount - 1] & Outline::kLastBit, 0) << c.index;
            const auto [left, right] = std::minmax_element(path->x.begin(), path->x.begin() + path->count);
            const auto [top, bottom] = std::minmax_element(path->y.begin(), path->y.begin() + path->count);
            // The decoded corners must equal Em exactly, with no tolerance: 900 gives 3686, then
            // 58976 | 8 = 58984.
            EXPECT_EQ(*left, Em(c.left)) << c.index;
            EXPECT_EQ(*right, Em(c.right)) << c.index;
            EXPECT_EQ(*top, Em(c.top)) << c.index;
            EXPECT_EQ(*bottom, Em(c.bottom)) << c.index;
        }
    }
}

void PutLong(std::vector<uint8_t>* font, std::size_t at, uint32_t value)
{
    // Writes the highest byte first, with shifts of 24, 16, 8 and 0. at() throws on a position
    // past the end, so a wrong offset in a test cannot corrupt memory.
    for (std::size_t i = 0; i < 4; ++i)
        font->at(at + i) = uint8_t(value >> (24 - 8 * i));
}

TEST(DapFoundry, OtherFormatsAndDamagedFontsAreRefused)
{
    const std::vector<uint8_t> good = ThreeGlyphFont();
    // Changes a copy, so that a case carries its own damage and no other.
    const auto patched = [&](auto change) {
        std::vector<uint8_t> font = good;
        change(&font);
        return font;
    };
    // Bytes 8 and 9 hold the glyph count, and the glyph offsets start at kHeaderSize with glyph
    // 0's. Twelve bytes end too early for three four-byte offsets after the count. 0xFFFFFFF0 lies
    // so near the 32-bit limit that adding 16 to it wraps to 0, so a bounds check in 32-bit sums
    // would pass it.
    struct Case
    {
        const char* what;
        std::vector<uint8_t> font;
    } cases[] = {
        {"empty", {}},
        {"graphic marker", patched([](auto* f) { f->at(0) = 0; })},
        {"second byte", patched([](auto* f) { f->at(1) = 1; })},
        {"no glyphs", patched([](auto* f) { f->at(8) = f->at(9) = 0; })},
        {"offset table cut short", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"offset past the end", patched([](auto* f) { PutLong(f, DapFoundry::kHeaderSize, 0xFFFFFFF0u); })},
        {"offset to the end",
         patched([](auto* f) { PutLong(f, DapFoundry::kHeaderSize, uint32_t(f->size())); })},
        {"offset into the table", patched([](auto* f) { PutLong(f, DapFoundry::kHeaderSize, 4); })},
        {"path past the end", patched([&](auto* f) {
             // The word six bytes into the record becomes 0xFFFF, which makes the path claim more
             // bytes than the font holds, while the record's start stays valid.
             const std::size_t at = dapfont::RecordOffset(good, 0) + 6;
             f->at(at) = f->at(at + 1) = 0xFF;
         })},
    };
    for (const Case& c : cases) {
        // Index 3 reads glyph 0, which every damaged font above cannot give.
        DapFoundry foundry(c.font, kCharacters);
        FoundryGlobalMetrics global;
        FoundryCharMetrics metrics;
        uint32_t ink = 0;
        auto path = std::make_unique<Outline>();
        EXPECT_EQ(foundry.Forge(Foundry::kGlobalMetrics, &global, 0, 0, 0, 0), TYPERESULT_DATA_INVALID)
            << c.what;
        EXPECT_EQ(foundry.Forge(Foundry::kCharMetrics, &metrics, 3, 0, 0, 0), TYPERESULT_DATA_INVALID)
            << c.what;
        EXPECT_EQ(foundry.Forge(Foundry::kHasInk, &ink, 3, 0, 0, 0), TYPERESULT_DATA_INVALID) << c.what;
        EXPECT_EQ(foundry.Forge(Foundry::kOutline, path.get(), 3, 0, 0, 0), TYPERESULT_DATA_INVALID)
            << c.what;
        // A refused outline must leave no points that a caller could draw.
        EXPECT_EQ(path->count, 0) << c.what;
        // These two answers do not depend on the font, so they stay the same for damaged data.
        EXPECT_EQ(foundry.Forge(Foundry::kEndOfUse, nullptr, 0, 0, 0, 0), 0) << c.what;
        EXPECT_EQ(foundry.Forge(12, &ink, 0, 0, 0, 0), TYPERESULT_UNSUPPORTED_FOUNDRY) << c.what;
        // Finding the record checks its start but not its path, so the lookup succeeds for the
        // path case alone, although Forge refuses that font too.
        std::size_t start = 0;
        EXPECT_EQ(GetDapFontCharacter(c.font, 3, &start) == 0, std::string(c.what) == "path past the end")
            << c.what;
    }
}

TEST(DapFoundry, TruncatedFontsNeverReadPastTheirEnd)
{
    const std::vector<uint8_t> good = ThreeGlyphFont();
    // Tries all lengths from 0 to one byte short of the whole font.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // Exactly sized, so that a read past the end trips the address checker.
        const auto font = std::make_unique<uint8_t[]>(n);
        std::copy_n(good.begin(), n, font.get());
        DapFoundry foundry(std::span<const uint8_t>(font.get(), n), kCharacters);
        auto path = std::make_unique<Outline>();
        FoundryCharMetrics metrics;
        for (int16_t index = 0; index < 3; ++index) {
            const uint16_t outline = foundry.Forge(Foundry::kOutline, path.get(), index, 0, 0, 0);
            const uint16_t measured = foundry.Forge(Foundry::kCharMetrics, &metrics, index, 0, 0, 0);
            // Glyphs 0 and 1 may lie wholly inside the shortened font, so success is as acceptable
            // here as a refusal.
            EXPECT_TRUE(outline == 0 || outline == TYPERESULT_DATA_INVALID) << n << " " << index;
            EXPECT_TRUE(measured == 0 || measured == TYPERESULT_DATA_INVALID) << n << " " << index;
        }
        // The last glyph's record ends the font.
        EXPECT_EQ(foundry.Forge(Foundry::kOutline, path.get(), 2, 0, 0, 0), TYPERESULT_DATA_INVALID) << n;
    }
}

TEST(DapFoundry, AMalformedGlyphPathGivesThePathResult)
{
    std::vector<uint8_t> font = ThreeGlyphFont();
    font.back() = Outline::kStraightBit | Outline::kLastBit; // the triangle's kind byte: no move, no run
    DapFoundry foundry(font, kCharacters);
    auto path = std::make_unique<Outline>();
    // The bytes are all present but do not form a path, which has a result code of its own, apart
    // from TYPERESULT_DATA_INVALID.
    EXPECT_EQ(foundry.Forge(Foundry::kOutline, path.get(), 2, 0, 0, 0), TYPERESULT_MALFORMED_PATH);
    EXPECT_EQ(path->count, 0);
    // The same foundry must still serve an intact glyph after the failure.
    EXPECT_EQ(foundry.Forge(Foundry::kOutline, path.get(), 0, 0, 0, 0), 0);
}

} // namespace
