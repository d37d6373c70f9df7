/*
 * Tests text drawing from character mapping up to complete messages. A DapMessage carries the
 * text, placement, colours and either a font or Dap font data; drawing charts it, paints the inked
 * characters and leaves both the chart and a progress level in it. A later update compares it with
 * another message and raises that level as far as the change requires. The fixtures build on a
 * recording device, so the tests can read back the painted paths and compare their bounds.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRawFont>
#include <algorithm>
#include <cstring>

#include "../type/DapFontFixture.h"
#include "support/DeviceTestSupport.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/entry/DaptypeMessage.h"
#include "engine/entry/FoundryCharacters.h"
#include "engine/entry/MessageFoundry.h"
#include "engine/entry/TypeResult.h"
#include "engine/type/MessageChart.h"
#include "engine/type/SPolyFont.h"

namespace {

// The path is fixed, so the tests built on this font are skipped on a system that does not have it
// there.
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FoundryCharacters, MacCharactersMapToUnicode)
{
    // 0 stands for no counterpart. It is expected for control codes such as 0x0D, for 0x7F and
    // 0xF0, and for 0x100, which lies beyond one byte.
    struct Case
    {
        uint16_t mac, foundry;
    } cases[] = {{'A', 'A'},     {' ', ' '},     {'~', '~'},     {0x80, 0x00C4}, {0xA5, 0x2022},
                 {0xD5, 0x2019}, {0xDE, 0xFB01}, {0xFF, 0x02C7}, {0xF0, 0},      {0x0D, 0},
                 {0x7F, 0},      {0x1F, 0},      {0x100, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Mac2Foundry(c.mac), c.foundry) << c.mac;
    EXPECT_TRUE(std::is_sorted(theAscii2Foundry.begin(), theAscii2Foundry.end()));
    // is_sorted accepts equal neighbours, so a key entered twice has to be looked for separately.
    EXPECT_EQ(std::adjacent_find(theAscii2Foundry.begin(), theAscii2Foundry.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
              theAscii2Foundry.end());

    // Conversion works in place. A character without a counterpart becomes 0 instead of being
    // removed, so later characters keep their index.
    uint16_t text[] = {'H', 0x8E, 0xF0, '!'};
    Mac2FoundryString(text, 4);
    EXPECT_EQ(text[1], 0x00E9);
    EXPECT_EQ(text[2], 0);
    EXPECT_EQ(text[3], '!');
}

TEST(FoundryCharacters, PunctuationKernsByHalf)
{
    for (const int c : {0x2E, 0x2C, 0x27, 0x2D, 0x2019, 0x2026}) // . , ' - and the typographic ones
        EXPECT_TRUE(FoundryCharacterHalfKerns(uint16_t(c))) << c;
    for (const int c : {0x41, 0x54, 0x20, 0xC4, 0xFB01, 0xFFFF})
        EXPECT_FALSE(FoundryCharacterHalfKerns(uint16_t(c))) << c;
}

// Supplies messages drawn with a system font; tests change single fields of the message before
// drawing.
class DaptypeMessageTest : public devicetest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(kFontFile))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        RecordingDeviceTest::SetUp();
        font = SPolyFont(QRawFont(QString::fromLatin1(kFontFile), 12));
    }

    // The message points at the fixture's font and colours and at the caller's characters, so all
    // of these must outlive it. The length comes from strlen, which leaves out the terminating
    // zero and would stop at a zero inside the text.
    DapMessage Message(const char* text, uint16_t length = 2000, uint16_t breadth = 400)
    {
        DapMessage m;
        m.placement.length = length;
        m.placement.breadth = breadth;
        m.placement.pivot = {2000, 2000};
        m.textLength = uint16_t(std::strlen(text));
        m.text = reinterpret_cast<const uint8_t*>(text);
        m.font = &font;
        m.colours = colours.data();
        return m;
    }

    SPolyFont font;
    std::array<uint32_t, 23> colours{0, 0, 3, 0};
};

TEST_F(DaptypeMessageTest, TheMessageFunctionAnswersFromTheText)
{
    // Indexes used below: 0 a, 1 space, 2 b, 3 carriage return, 4 full stop, 5 the Mac code 0xD5.
    // That last one maps to 0x2019, which is why it kerns by half.
    const char* text = "a b\r.\xD5";
    DapMessage m = Message(text);
    MessageFoundry function;
    // Opening gives the function its text and has to come before the first Forge.
    ASSERT_EQ(function.OpenTypemessage(m), 0);
    struct Case
    {
        uint16_t command;
        int16_t index, other;
        // kCompareImages answers non-zero for different characters: a against b sets the flag, a
        // character against itself clears it.
        bool flag;
    } cases[] = {
        {Foundry::kIsWordSpace, 1, 0, true},    {Foundry::kIsWordSpace, 0, 0, false},
        {Foundry::kIsLineBreak, 3, 0, true},    {Foundry::kIsLineBreak, 2, 0, false},
        {Foundry::kKernsHalf, 4, 0, true},      {Foundry::kKernsHalf, 5, 0, true},
        {Foundry::kKernsHalf, 0, 0, false},     {Foundry::kCompareImages, 0, 2, true},
        {Foundry::kCompareImages, 1, 1, false}, {Foundry::kHasInk, 0, 0, true},
        {Foundry::kHasInk, 1, 0, false},
    };
    for (const Case& c : cases) {
        // Starts non-zero, so an expected false passes only if the command really writes 0.
        uint32_t flag = 7;
        ASSERT_EQ(function.Forge(c.command, &flag, c.index, c.other, 0, 0), 0) << c.command;
        EXPECT_EQ(flag != 0, c.flag) << c.command << " at " << c.index;
    }
    // Commands it does not know itself go to the glyph source.
    EXPECT_EQ(function.Forge(12, nullptr, 0, 0, 0, 0), TYPERESULT_UNSUPPORTED_FOUNDRY);
}

TEST_F(DaptypeMessageTest, OpeningNeedsAUsableFont)
{
    // A missing font and a font object that cannot be used give different results, and neither
    // paints anything.
    DapMessage noFont = Message("Hi");
    noFont.font = nullptr;
    EXPECT_EQ(DaptypeDrawMessage(&noFont), TYPERESULT_NOTHING_TO_DRAW);
    const SPolyFont unusable;
    DapMessage broken = Message("Hi");
    broken.font = &unusable;
    EXPECT_EQ(DaptypeDrawMessage(&broken), TYPERESULT_OUT_OF_MEMORY);
    EXPECT_TRUE(context.paints().empty());
}

TEST_F(DaptypeMessageTest, DrawsEachInkedCharacterAndKeepsTheChart)
{
    DapMessage m = Message("Hi you");
    ASSERT_EQ(DaptypeDrawMessage(&m), 0);
    EXPECT_EQ(m.progress, 0);
    ASSERT_TRUE(m.chart.has_value());
    // All six characters get a cell, but the space has no ink, which leaves five paints.
    EXPECT_EQ(m.chart->cells.size(), 6u);
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 5u);
    Rect placed;
    Calclib::BoundPlacement(&placed, m.placement);
    for (std::size_t i = 0; i < paints.size(); ++i) {
        const QRectF ink = paints[i].path.boundingRect();
        // One unit of slack on each side of the placement's bounds.
        EXPECT_TRUE(
            QRectF(placed.left - 1, placed.top - 1, placed.Width() + 2, placed.Height() + 2).contains(ink))
            << i;
        if (i > 0) {
            EXPECT_GT(ink.left(), paints[i - 1].path.boundingRect().left()) << i;
        }
    }
    // A second draw at level 0 draws nothing; an update with other text asks for a new chart.
    context.clear();
    ASSERT_EQ(DaptypeDrawMessage(&m), 0);
    EXPECT_TRUE(context.paints().empty());
    // Same length as the drawn text and different only in the last character, so the update has to
    // compare the characters themselves.
    const DapMessage other = Message("Hi yow");
    ASSERT_EQ(DaptypeUpdateMessage(&m, &other), 0);
    EXPECT_EQ(m.progress, Typemessage::kRechart);
}

TEST_F(DaptypeMessageTest, WrappedAndVerticalTextDrawRowByRow)
{
    struct Case
    {
        uint16_t style;
        const char* text;
        uint16_t length, breadth;
        std::size_t firstOfSecondRow; // paint index
    } cases[] = {
        {TypeStyle::kWordWrap, "Hi you", 800, 800, 2},
        {TypeStyle::kVertical, "Hi", 300, 900, 1},
    };
    for (const Case& c : cases) {
        context.clear();
        DapMessage m = Message(c.text, c.length, c.breadth);
        m.style = c.style;
        ASSERT_EQ(DaptypeDrawMessage(&m), 0) << c.text;
        const auto paints = context.paints();
        // Guards the index used below.
        ASSERT_GT(paints.size(), c.firstOfSecondRow) << c.text;
        const QRectF first = paints[0].path.boundingRect();
        const QRectF below = paints[c.firstOfSecondRow].path.boundingRect();
        // The second row must lie wholly below the first paint and still start left of its right
        // edge, which rules out text that merely runs on sideways.
        EXPECT_GT(below.top(), first.bottom()) << c.text;
        EXPECT_LT(below.left(), first.right()) << c.text;
    }
}

TEST_F(DaptypeMessageTest, UpdateComparesTextAndLayout)
{
    // Holds the same characters as the literal at a different address, so the case without a
    // change shows that contents count, not pointers.
    const std::string same = "Hello";
    struct Case
    {
        const char* what;
        void (*change)(DapMessage&);
        uint16_t level;
    } cases[] = {
        {"nothing", [](DapMessage&) {}, 0},
        {"alignment", [](DapMessage& m) { m.alignment = 0x10; }, Typemessage::kRedrawAll},
        {"point size", [](DapMessage& m) { m.pointSize = 200; }, Typemessage::kRechart},
        {"font", [](DapMessage& m) { m.font = nullptr; }, Typemessage::kRechart},
        {"glyph source data",
         [](DapMessage& m) {
             // Static, so the bytes are still there when the update runs after this lambda has
             // returned.
             static const uint8_t dapFont[] = {9, 0};
             m.foundryData = dapFont;
         },
         Typemessage::kRechart},
        {"length", [](DapMessage& m) { m.textLength = 4; }, Typemessage::kRechart},
    };
    for (const Case& c : cases) {
        DapMessage before = Message("Hello");
        // Level 0 is the state after a finished draw, so any other level afterwards comes from the
        // update.
        before.progress = 0;
        DapMessage after = Message(same.c_str()); // equal bytes elsewhere
        c.change(after);
        ASSERT_EQ(DaptypeUpdateMessage(&before, &after), 0) << c.what;
        EXPECT_EQ(before.progress, c.level) << c.what;
    }
}

TEST_F(DaptypeMessageTest, PreChartShrinksThePlacementToTheText)
{
    // The length is far more than two letters need, which leaves room to shrink; the breadth must
    // stay at 400.
    DapMessage m = Message("Hi", 8000, 400);
    ASSERT_EQ(DaptypePreChartMessage(&m, ChartingOption::kShrinkWidth | ChartingOption::kComputePointSize),
              0);
    EXPECT_LT(m.placement.length, 2000);
    EXPECT_EQ(m.placement.breadth, 400);
    EXPECT_GT(m.pointSize, 0);
    ASSERT_TRUE(m.chart.has_value());

    Rect bounds;
    // After shrinking, the message's bounds and those of its placement are the same rectangle.
    ASSERT_EQ(DaptypeBoundMessage(&bounds, &m), 0);
    Rect placed;
    Calclib::BoundPlacement(&placed, m.placement);
    EXPECT_EQ(bounds, placed);
}

// A Dap font of 128 glyphs: 'A' a triangle, ' ' without ink, every other character the box of glyph 0.
class DapFontMessageTest : public devicetest::RecordingDeviceTest
{
protected:
    // Sets foundryData and no font, so the glyphs come from the Dap data.
    DapMessage Message(const char* text)
    {
        DapMessage m;
        m.placement.length = 3000;
        m.placement.breadth = 600;
        m.placement.pivot = {2000, 2000};
        m.textLength = uint16_t(std::strlen(text));
        m.text = reinterpret_cast<const uint8_t*>(text);
        m.foundryData = font;
        m.colours = colours.data();
        return m;
    }

    // Position in this list is the record number used by the character map: 0 the box, 1 the empty
    // glyph for the space, 2 the triangle.
    const std::vector<dapfont::GlyphRecord> records{
        {{52000, 6000, 52000}, dapfont::PolygonPath({0, 100, 800, 100, 800, 800, 0, 800})},
        {{16000, 0, 0}, {}},
        {{39000, 6000, 52000}, dapfont::PolygonPath({0, 800, 300, 100, 600, 800})},
    };
    // Must be declared after records: members are initialised in declaration order, and Build
    // reads the records.
    const std::vector<uint8_t> font = dapfont::Build(128, records, {{' ', 1}, {'A', 2}});
    std::array<uint32_t, 23> colours{0, 0, 3, 0};
};

TEST_F(DapFontMessageTest, DrawsTheGlyphsOfTheDapFont)
{
    DapMessage m = Message("AB A");
    ASSERT_EQ(DaptypeDrawMessage(&m), 0);
    const auto paints = context.paints();
    // A, the box standing in for B, and A again; the space paints nothing.
    ASSERT_EQ(paints.size(), 3u);
    const QRectF a = paints[0].path.boundingRect(), box = paints[1].path.boundingRect(),
                 again = paints[2].path.boundingRect();
    EXPECT_LT(a.right(), box.left() + 1);
    EXPECT_LT(box.right(), again.left());
    // The same glyph twice; the triangle narrower than the box.
    EXPECT_NEAR(again.width(), a.width(), 1);
    EXPECT_LT(a.width(), box.width());
    EXPECT_EQ(paints[0].path.elementCount(), paints[2].path.elementCount());
}

TEST_F(DapFontMessageTest, DataThatIsNotADapFontIsRefused)
{
    const uint8_t graphic[] = {0, 0, 0, 10, 0, 10, 0, 0};
    DapMessage m = Message("AB");
    // These bytes are refused with a result of their own before anything is painted.
    m.foundryData = graphic;
    EXPECT_EQ(DaptypeDrawMessage(&m), TYPERESULT_DATA_INVALID);
    EXPECT_TRUE(context.paints().empty());
}

} // namespace
