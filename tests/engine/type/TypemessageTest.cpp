/*
 * Tests how a message is charted into rows and cells, aligned, fitted, bounded and drawn, with
 * BoxFoundry supplying simple glyph shapes. The charting state lives in one shared layout, reached
 * by TheTypeLayout. A test that looks into it opens a message, charts it, reads the layout and
 * closes it again, since a second open is refused meanwhile. DrawMessage, UpdateMessage,
 * PreChartMessage and BoundMessage are called with no message open. Drawn results are read back
 * from the recording context, whose list of paints shows what was painted and in which order.
 */
#include <gtest/gtest.h>

#include <array>

#include "BoxFoundry.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/device/DrawColors.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/entry/TypeResult.h"
#include "engine/type/MessageChart.h"
#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

namespace {

class TypemessageTest : public ::testing::Test
{
protected:
    void SetUp() override { SDapLib::InitContextDrawDevice(&context); }
    void TearDown() override { SDapLib::CloseDrawDevice(); }

    // The message only points to the foundry and to the fixture's colours, so both must outlive
    // it, and a later change to the colours shows through the message.
    Typemessage Message(BoxFoundry* foundry, uint16_t count, uint16_t length = 1200, uint16_t breadth = 300)
    {
        Typemessage m;
        m.placement.length = length;
        m.placement.breadth = breadth;
        m.placement.pivot = {1000, 1000};
        m.charCount = count;
        m.colours = colours.data();
        m.foundry = foundry;
        return m;
    }
    // Opens, charts and sets the mapping source; the test closes.
    void Chart(const Typemessage& m, uint16_t options = 0)
    {
        // A fatal failure here leaves only this helper, not the calling test, so the test goes on
        // with whatever layout there is.
        ASSERT_EQ(OpenTheTypemessage(m, true), 0);
        ASSERT_EQ(GetMessageChart(options), 0);
    }

    // 0 means not painted. Index 0 is the background, 2 the letter face and 3 the outline, so by
    // default only the faces are drawn and a visible letter gives one paint.
    std::array<uint32_t, 23> colours{0, 0, 3, 0, 0, 0};
    GRecordingContext context;
};

TEST_F(TypemessageTest, OpeningRefusesASecondMessageAndEmptyOnes)
{
    BoxFoundry foundry("ab");
    Typemessage first = Message(&foundry, 2);
    ASSERT_EQ(OpenTheTypemessage(first, true), 0);
    Typemessage second = Message(&foundry, 1, 50, 50);
    EXPECT_EQ(OpenTheTypemessage(second, true), TYPERESULT_BUSY);
    // The refused message must not overwrite the layout of the open one, whose length is 1200 and
    // not 50.
    EXPECT_EQ(TheTypeLayout().message.placement.length, 1200);
    CloseTheTypemessage(&first, true);

    // No characters, no length or no breadth means nothing to draw. These messages are not closed,
    // so if a refusal kept the layout taken, the next one would report TYPERESULT_BUSY.
    for (Typemessage m : {Message(&foundry, 0), Message(&foundry, 1, 0, 10), Message(&foundry, 1, 10, 0)})
        EXPECT_EQ(OpenTheTypemessage(m, true), TYPERESULT_NOTHING_TO_DRAW);
    EXPECT_EQ(TheTypeLayout().fontStretchY, 0);
}

TEST_F(TypemessageTest, RedundantModifiersWidenSpacingAndOutlines)
{
    struct Case
    {
        // The bold styles add to the outline width instead of multiplying each other: 100 + 100
        // for bold, 100 + 200 for extra bold, and 100 + 100 + 200 = 400 for both. Spaced rows take
        // the line spacing from 1024 to one and a half times that, 1536.
        uint16_t style;
        uint16_t rotation, lineSpacing, outlineWidth;
        int16_t letterGap;
    } cases[] = {
        {0, 0, 1024, 100, 0},
        {TypeStyle::kTilted, 3276, 1024, 100, 0},
        {TypeStyle::kGapWider | TypeStyle::kGapWidest, 0, 1024, 100, 768},
        {TypeStyle::kSpacedRows, 0, 1536, 100, 0},
        {TypeStyle::kBold, 0, 1024, 200, 0},
        {TypeStyle::kExtraBold, 0, 1024, 300, 0},
        {TypeStyle::kBold | TypeStyle::kExtraBold, 0, 1024, 400, 0},
    };
    for (const Case& c : cases) {
        Typemessage m;
        m.style = c.style;
        m.outlineWidth = 100;
        ApplyRedundantModifiers(&m);
        EXPECT_EQ(m.rotation, c.rotation) << c.style;
        EXPECT_EQ(m.lineSpacing, c.lineSpacing) << c.style;
        EXPECT_EQ(m.outlineWidth, c.outlineWidth) << c.style;
        EXPECT_EQ(m.letterGap, c.letterGap) << c.style;
    }
}

TEST_F(TypemessageTest, ChartsRowsByLineBreaksAndTheAspect)
{
    struct Case
    {
        const char* text;
        uint16_t length, breadth;
        // Rows are numbered from 0, so a single row has 0 here.
        uint16_t lastRow;
    } cases[] = {
        {"a", 300, 300, 0},       {"abc", 1200, 300, 0},     {"ab\ncd", 1200, 600, 1},
        {"a\nb\nc", 300, 900, 2}, {"mmmmmmmm", 300, 300, 0}, // one unbreakable row: the chart grows rows,
                                                             // then shrinks back
    };
    for (const Case& c : cases) {
        BoxFoundry foundry(c.text);
        Typemessage m = Message(&foundry, uint16_t(std::string(c.text).size()), c.length, c.breadth);
        Chart(m);
        const TypeLayout& l = TheTypeLayout();
        EXPECT_EQ(l.chart.header.lastRow, c.lastRow) << c.text;
        // Every inked cell lies inside the chart, in order within its row.
        for (std::size_t i = 0; i + 1 < l.chart.cells.size(); ++i) {
            const Chartcell& a = l.chart.cells[i];
            const Chartcell& b = l.chart.cells[i + 1];
            EXPECT_LE(a.x + a.width, l.chart.header.width + 65) << c.text;
            // The order is checked only within a row, and a next cell without width is left out.
            if (a.row == b.row && b.width) {
                EXPECT_GT(b.x, a.x) << c.text;
            }
        }
        CloseTheTypemessage(&m, true);
    }
}

TEST_F(TypemessageTest, OneCharacterFillsOneRowShapedByThePlacement)
{
    BoxFoundry foundry("a");
    Typemessage m = Message(&foundry, 1, 900, 300);
    Chart(m);
    const ChartHeader& h = TheTypeLayout().chart.header;
    EXPECT_EQ(h.lastRow, 0);
    // The chart keeps the placement's 3:1 aspect.
    EXPECT_NEAR(double(h.width) / h.height, 3.0, 0.05);
    CloseTheTypemessage(&m, true);
}

TEST_F(TypemessageTest, TooManyRowsFail)
{
    // 255 breaks followed by a letter make 256 rows, one more than the row limit allows. The large
    // breadth keeps the height from being the reason for the failure.
    const std::string breaks(255, '\n');
    BoxFoundry foundry(breaks + "a");
    Typemessage m = Message(&foundry, 256, 1000, 30000);
    ASSERT_EQ(OpenTheTypemessage(m, true), 0);
    EXPECT_EQ(GetMessageChart(0), TYPERESULT_TOO_MANY_ROWS);
    // Failed charting leaves the message open, so it still has to be closed.
    CloseTheTypemessage(&m, true);
}

TEST_F(TypemessageTest, KerningClosesUpBoxesToTheLetterGap)
{
    BoxFoundry foundry("aa");
    Typemessage m = Message(&foundry, 2);
    Chart(m);
    const std::vector<Chartcell>& cells = TheTypeLayout().chart.cells;
    // Boxes cannot nest: the kern leaves them one unit apart, plus the optical space.
    const int gap = cells[1].x - (cells[0].x + cells[0].width);
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, 1 + TheTypeLayout().spacevalDx);
    CloseTheTypemessage(&m, true);

    Typemessage fixed = Message(&foundry, 2);
    // Charting again refills the same shared cells, which is why the first message had to be
    // closed before this.
    Chart(fixed, ChartingOption::kNoKerning);
    const std::vector<Chartcell>& spaced = TheTypeLayout().chart.cells;
    // Without kerning the step is fixed by the metrics: the cell's width plus 13, whatever the
    // shapes are.
    EXPECT_EQ(spaced[1].x - spaced[0].x, spaced[0].width + 1 + 12);
    CloseTheTypemessage(&fixed, true);
}

TEST_F(TypemessageTest, HorizontalAlignmentPlacesTheRow)
{
    struct Case
    {
        // The high four bits choose the horizontal alignment.
        uint8_t alignment;
        int firstX;        // of the first cell, relative to the slack: 0 left, 1 half, 2 all
        bool spreadsCells; // letters justified over the slack
    } cases[] = {{0x00, 0, false}, {0x10, 1, false}, {0x20, 2, false}, {0x30, 0, true}, {0x60, 2, false}};
    for (const Case& c : cases) {
        // Row 0 is shorter than row 1, which sets the width of the chart, so row 0 has slack to
        // share out.
        BoxFoundry foundry("ab\nabcd");
        Typemessage m = Message(&foundry, 7, 1200, 600);
        m.alignment = c.alignment;
        Chart(m);
        const RowPlacement p = ApplyHorizontalAlignment(0);
        const int32_t slack = TheTypeLayout().chart.header.width - p.row.Width();
        ASSERT_GT(slack, 0);
        const int32_t firstX = TheTypeLayout().chart.cells[0].x + p.start;
        const int32_t expected = c.firstX == 0 ? 0 : c.firstX == 1 ? slack / 2 : slack;
        EXPECT_NEAR(firstX - (p.row.left - p.row.left),
                    expected + (TheTypeLayout().chart.cells[0].x - p.row.left), 1)
            << int(c.alignment);
        // Only letter justification gives a step between the letters. The other alignments move
        // the row as a whole.
        EXPECT_EQ(p.letterStep > 0, c.spreadsCells) << int(c.alignment);
        if (c.spreadsCells) {
            EXPECT_NEAR(p.letterStep, slack, 1); // two cells: the second moves by all the slack
        }
        CloseTheTypemessage(&m, true);
    }
}

TEST_F(TypemessageTest, VerticalAlignmentSharesTheFreeHeight)
{
    struct Case
    {
        // The low four bits choose the vertical alignment. 5 places the text like 2, with all the
        // free height above it.
        uint8_t alignment;
        int share; // of the free height: 0 none, 1 half, 2 all
    } cases[] = {{0x00, 0}, {0x01, 1}, {0x02, 2}, {0x05, 2}};
    for (const Case& c : cases) {
        BoxFoundry foundry("ab");
        Typemessage m = Message(&foundry, 2, 1200, 300);
        m.alignment = c.alignment;
        m.pointSize = 100; // a fixed size leaves free height
        Chart(m);
        TypeLayout& l = TheTypeLayout();
        // There is one row, so whatever the row does not take of the chart height is free.
        const int32_t free = l.chart.header.height - l.rowHeight;
        ASSERT_GT(free, 0);
        ApplyVerticalAlignment();
        EXPECT_EQ(l.alignmentDy, c.share == 0 ? 0 : c.share == 1 ? free / 2 : free) << int(c.alignment);
        CloseTheTypemessage(&m, true);
    }
}

TEST_F(TypemessageTest, HorizontalFlipReadsBackwardsAndMirrors)
{
    BoxFoundry foundry("aim");
    Typemessage m = Message(&foundry, 3);
    m.style = TypeStyle::kHorizontalFlip;
    // -1 asks for a full redraw. Drawing sets it back to 0.
    m.progress = -1;
    ASSERT_EQ(DrawMessage(&m), 0);
    // The outlines are fetched from the last character to the first, so that the mirrored text
    // runs the other way.
    EXPECT_EQ(foundry.outlineRequests, (std::vector<int>{2, 1, 0}));
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 3u);
    // The wide 'm' now comes first, on the left.
    EXPECT_GT(paints[0].path.boundingRect().width(), paints[2].path.boundingRect().width());
    EXPECT_LT(paints[0].path.boundingRect().left(), paints[2].path.boundingRect().left());
}

TEST_F(TypemessageTest, BackgroundMarginsAndDrawingOrder)
{
    BoxFoundry foundry("ab");
    // A background colour other than 0 adds a paint and gives the chart margins.
    colours[0] = 7;
    Typemessage m = Message(&foundry, 2);
    Chart(m);
    const TypeLayout& l = TheTypeLayout();
    EXPECT_EQ(l.marginLeft, TypesetXScale(2048));
    // 2048 / 16384 is an eighth, so the top margin is an eighth of the height from the topmost ink
    // to the bottom line: 800 units would give 100.
    EXPECT_EQ(l.marginTop, 2048 * (l.chart.header.bottomLine - l.chart.header.smallestInkY + 1) / 16384);
    EXPECT_GT(l.marginLeft, 0);
    CloseTheTypemessage(&m, true);

    m.progress = -1;
    ASSERT_EQ(DrawMessage(&m), 0);
    EXPECT_EQ(m.progress, 0);
    const auto paints = context.paints();
    // One paint for the background, which comes first so that the letters lie over it, and one for
    // each of the two letters.
    ASSERT_EQ(paints.size(), 3u);
    const RGBColor background = GetDrawLibColor(7);
    // The library's colour channels have 16 bits and the paint's have 8, so the upper byte is
    // compared.
    EXPECT_EQ(paints[0].fill.red(), background.red >> 8);
    // The background covers the placement; the letters sit inside it.
    EXPECT_NEAR(paints[0].path.boundingRect().width(), 1200, 2);
    EXPECT_TRUE(paints[0].path.boundingRect().contains(paints[1].path.boundingRect()));

    // A partial redraw level skips the background.
    context.clear();
    m.progress = 1;
    ASSERT_EQ(DrawMessage(&m), 0);
    EXPECT_EQ(context.paints().size(), 2u);
    // Nothing to redraw draws nothing.
    context.clear();
    // The draw above has already set the level to 0, so this call must succeed without painting.
    ASSERT_EQ(DrawMessage(&m), 0);
    EXPECT_TRUE(context.paints().empty());
}

TEST_F(TypemessageTest, RedrawLevels)
{
    BoxFoundry foundry("ab");
    colours[4] = 5; // a painted outline (surface k + 2 of one stage is 3... set below)
    struct Case
    {
        const char* what;
        void (*change)(Typemessage&, std::array<uint32_t, 23>&);
        // 0 means no redraw, 1 is enough for a new colour on a surface that stays painted, 0xFFFE
        // covers a change of position or alignment, and 0xFFFF covers a new size, a new style or a
        // surface that starts or stops being painted.
        uint16_t level;
    } cases[] = {
        {"nothing", [](Typemessage&, std::array<uint32_t, 23>&) {}, 0},
        {"face colour", [](Typemessage&, std::array<uint32_t, 23>& c) { c[2] = 9; }, 1},
        {"outline made transparent", [](Typemessage&, std::array<uint32_t, 23>& c) { c[3] = 0; }, 0xFFFF},
        {"alignment", [](Typemessage& m, std::array<uint32_t, 23>&) { m.alignment = 0x11; }, 0xFFFE},
        {"moved", [](Typemessage& m, std::array<uint32_t, 23>&) { m.placement.pivot.x += 10; }, 0xFFFE},
        {"resized", [](Typemessage& m, std::array<uint32_t, 23>&) { m.placement.length += 100; }, 0xFFFF},
        {"style", [](Typemessage& m, std::array<uint32_t, 23>&) { m.style = TypeStyle::kItalic; }, 0xFFFF},
        {"background painted", [](Typemessage&, std::array<uint32_t, 23>& c) { c[0] = 4; }, 0xFFFF},
    };
    colours = {0, 0, 3, 5};
    for (const Case& c : cases) {
        Typemessage before = Message(&foundry, 2);
        // Starts with nothing pending, so the level found afterwards comes from the update alone.
        before.progress = 0;
        std::array<uint32_t, 23> changed = colours;
        Typemessage after = Message(&foundry, 2);
        // The two messages point to different arrays, so the case without a change also shows that
        // colours are compared by value and not by address.
        after.colours = changed.data();
        c.change(after, changed);
        // The level is left in the old message, which takes on the changes.
        ASSERT_EQ(UpdateMessage(&before, after), 0) << c.what;
        EXPECT_EQ(before.Progress(), c.level) << c.what;
    }
}

} // namespace

namespace {

// Whether every word's letters share one row.
bool WordsKeptWhole(const std::string& text, const std::vector<Chartcell>& cells)
{
    // Cell i belongs to character i. Only neighbours that are both letters are compared: in "aa a"
    // that is the first pair, while the pairs touching the space may fall on different rows.
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\n' && text[i - 1] != ' ' && text[i - 1] != '\n' &&
            cells[i].row != cells[i - 1].row)
            return false;
    return true;
}

TEST_F(TypemessageTest, WordWrapBreaksRowsBetweenWords)
{
    struct Case
    {
        const char* text;
        uint16_t length, breadth;
    } cases[] = {
        {"aaa aaa aaa aaa", 600, 600}, {"am  ma  am  ma", 500, 500}, {"aaa aaa\naaa aaa aaa", 700, 600}};
    for (const Case& c : cases) {
        const std::string text = c.text;
        BoxFoundry foundry(text);
        Typemessage plain = Message(&foundry, uint16_t(text.size()), c.length, c.breadth);
        Chart(plain);
        // The same text without wrapping gives the number to beat. It is copied out because the
        // next chart replaces the shared layout.
        const uint16_t unwrappedRows = TheTypeLayout().chart.header.lastRow;
        CloseTheTypemessage(&plain, true);

        Typemessage m = Message(&foundry, uint16_t(text.size()), c.length, c.breadth);
        m.style = TypeStyle::kWordWrap;
        Chart(m);
        const TypeLayout& l = TheTypeLayout();
        // Without wrapping only line breaks start a row, so wrapping must add rows in all three
        // cases, including the text that already has a break.
        EXPECT_GT(l.chart.header.lastRow, unwrappedRows) << c.text;
        EXPECT_TRUE(WordsKeptWhole(text, l.chart.cells)) << c.text;
        for (uint16_t row = 0; row <= l.chart.header.lastRow; ++row) {
            const RowData data = GetRowData(row);
            EXPECT_GT(data.count, 0) << c.text << " row " << row;
            EXPECT_LE(data.Width(), l.chart.header.width + 1) << c.text << " row " << row;
            // Rows start with a letter: the spaces at a break stay behind.
            EXPECT_NE(text[std::size_t(data.first)], ' ') << c.text << " row " << row;
        }
        CloseTheTypemessage(&m, true);
    }
}

TEST_F(TypemessageTest, AWordWiderThanAFixedSizeChartFails)
{
    for (const uint16_t style : {uint16_t(0), TypeStyle::kWordWrap}) {
        BoxFoundry foundry("mmmm mm");
        // The breadth leaves room for further rows, so it is the length of 300 that the word does
        // not fit.
        Typemessage m = Message(&foundry, 7, 300, 3000);
        m.pointSize = 300;
        m.style = style;
        ASSERT_EQ(OpenTheTypemessage(m, true), 0);
        // Without a fixed size the chart adapts to a long row. A fixed point size rules that out,
        // so charting must report the error, with or without wrapping.
        EXPECT_EQ(GetMessageChart(0), TYPERESULT_CHARTING_ERROR) << style;
        CloseTheTypemessage(&m, true);
    }
}

TEST_F(TypemessageTest, VerticalTextSetsEachCharacterInItsOwnRow)
{
    BoxFoundry foundry("a mi");
    Typemessage m = Message(&foundry, 4, 300, 1200);
    m.style = TypeStyle::kVertical;
    Chart(m);
    const TypeLayout& l = TheTypeLayout();
    EXPECT_EQ(l.chart.header.lastRow, 3);
    for (uint16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(l.chart.cells[i].row, i);
        // The letters differ in width, yet their cells start at the same x.
        EXPECT_EQ(l.chart.cells[i].x, l.chart.cells[0].x);
    }
    // A space keeps its row in vertical text.
    EXPECT_EQ(GetRowData(1).count, 1);
    CloseTheTypemessage(&m, true);

    // One character more than the row limit allows, since each character takes a row in vertical
    // text.
    BoxFoundry tall(std::string(256, 'a'));
    Typemessage tooTall = Message(&tall, 256, 300, 30000);
    tooTall.style = TypeStyle::kVertical;
    ASSERT_EQ(OpenTheTypemessage(tooTall, true), 0);
    EXPECT_EQ(GetMessageChart(0), TYPERESULT_TOO_MANY_ROWS);
    CloseTheTypemessage(&tooTall, true);
}

TEST_F(TypemessageTest, WordJustificationSkipsTheLastRowOfWrappedText)
{
    BoxFoundry foundry("aa aa aa aa aa");
    Typemessage m = Message(&foundry, 14, 600, 600);
    m.style = TypeStyle::kWordWrap;
    // 0x40 is word justification, which widens the spaces of a row until it fills the chart.
    m.alignment = 0x40;
    Chart(m);
    const uint16_t last = TheTypeLayout().chart.header.lastRow;
    ASSERT_GT(last, 0);
    EXPECT_TRUE(RowWordJustifyable(0, GetRowData(0)));
    EXPECT_FALSE(RowWordJustifyable(last, GetRowData(last)));
    const RowPlacement lastRow = ApplyHorizontalAlignment(last);
    // With both steps 0, the last row keeps its natural spacing and is not stretched to the
    // chart's width.
    EXPECT_EQ(lastRow.wordStep, 0);
    EXPECT_EQ(lastRow.letterStep, 0);
    CloseTheTypemessage(&m, true);
}

// The left, centre or right of a placement's bounds, by a resize anchor nibble.
int Edge(const Placement& p, int anchor)
{
    Rect r;
    // Measures the placement's bounding box, so the edges can be compared after the pivot and the
    // length have both changed.
    Calclib::BoundPlacement(&r, p);
    return anchor == 0 ? r.left : anchor == 2 ? r.right : (r.left + r.right) / 2;
}

TEST_F(TypemessageTest, PreChartFitsThePlacementToTheText)
{
    struct Case
    {
        // Bit 0x01 lets the length grow, 0x02 lets it shrink and 0x10 lets the breadth grow. With
        // no bit set the placement must stay as it is.
        uint16_t options;
        uint8_t alignment;
        const char* text;
        uint16_t length, breadth, pointSize;
        int lengthChange, breadthChange; // -1 shrinks, 0 stays, 1 grows
        // The alignment decides which edge stays put: left-aligned text keeps the left edge,
        // right-aligned the right, and centred or justified text the centre.
        int keptEdge;                    // horizontal anchor kept
    } cases[] = {
        {0x03, 0x00, "ab", 3000, 300, 0, -1, 0, 0},     {0x02, 0x20, "ab", 3000, 300, 0, -1, 0, 2},
        {0x02, 0x30, "ab", 3000, 300, 0, -1, 0, 1}, // justified becomes centred
        {0x01, 0x10, "abcdefgh", 300, 300, 0, 1, 0, 1}, {0x10, 0x00, "a\nb\nc\nd", 1200, 100, 100, 0, 1, 0},
        {0x00, 0x00, "ab", 3000, 300, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BoxFoundry foundry(c.text);
        Typemessage m = Message(&foundry, uint16_t(std::string(c.text).size()), c.length, c.breadth);
        m.alignment = c.alignment;
        m.pointSize = c.pointSize;
        // A copy, because PreChartMessage changes the message's own placement.
        const Placement before = m.placement;
        ASSERT_EQ(PreChartMessage(&m, c.options), 0) << c.options;
        const auto change = [](int a, int b) { return b < a ? -1 : b > a ? 1 : 0; };
        EXPECT_EQ(change(before.length, m.placement.length), c.lengthChange) << c.options;
        EXPECT_EQ(change(before.breadth, m.placement.breadth), c.breadthChange) << c.options;
        EXPECT_NEAR(Edge(m.placement, c.keptEdge), Edge(before, c.keptEdge), 1) << c.options;
        // The finished chart is stored in the message itself, so it can be read with no message
        // open.
        ASSERT_TRUE(m.chart.has_value());
        if (c.lengthChange) {
            // The chart is as wide as the text.
            EXPECT_LE(m.chart->header.width, 65535 / 2) << c.options;
        }
    }
}

TEST_F(TypemessageTest, PreChartComputesThePointSize)
{
    BoxFoundry foundry("ab");
    Typemessage m = Message(&foundry, 2, 1200, 300);
    ASSERT_EQ(PreChartMessage(&m, ChartingOption::kComputePointSize), 0);
    // The message came in without a size, so a value above 0 is the one just computed.
    ASSERT_GT(m.pointSize, 0);
    // Charting again at that size keeps the rows and the chart height.
    const uint16_t height = m.chart->header.height;
    m.progress = -1;
    Chart(m);
    // The computed size is a whole number, so the second chart may differ from the first by a
    // little.
    EXPECT_NEAR(TheTypeLayout().chart.header.height, height, 2);
    CloseTheTypemessage(&m, true);

    // A placement that would have to grow past the coordinate range fails and stays as it was.
    BoxFoundry wide(std::string(16, 'm'));
    Typemessage huge = Message(&wide, 16, 30000, 30000);
    EXPECT_EQ(PreChartMessage(&huge, ChartingOption::kUnlimitedWidth), TYPERESULT_CHARTING_ERROR);
    EXPECT_EQ(huge.placement.length, 30000);

    Typemessage empty = Message(&foundry, 0);
    empty.progress = 5;
    EXPECT_EQ(PreChartMessage(&empty, 0), TYPERESULT_NOTHING_TO_DRAW);
    // The pending level of 5 is cleared even though the call fails, as there is nothing left to
    // redraw.
    EXPECT_EQ(empty.progress, 0);
}

TEST_F(TypemessageTest, KeepInsideHoldsTheEffectWithinThePlacement)
{
    BoxFoundry foundry("ab");
    for (const bool arc : {false, true}) {
        Typemessage m = Message(&foundry, 2);
        if (arc) {
            m.placement.type = Placement::kClockwiseArc;
            m.placement.angleRange = 0x4000;
        }
        // A shadow reaches beyond the letters, so without kKeepInside the bounds must exceed the
        // placement.
        m.recipe.family = EffectData::kFloatingShadow;
        m.recipe.depth = 4096;
        m.recipe.direction = 0xE000;
        Rect placed;
        Calclib::BoundPlacement(&placed, m.placement);
        Rect loose, kept;
        bool changed = false;
        ASSERT_EQ(BoundMessage(&changed, &loose, &m), 0);
        EXPECT_TRUE(changed);
        // Only the style changes between the two calls, so the smaller bounds are due to it alone.
        m.style = TypeStyle::kKeepInside;
        ASSERT_EQ(BoundMessage(&changed, &kept, &m), 0);
        EXPECT_GT(loose.Width(), placed.Width() + 10) << arc;
        // A tolerance of 2 allows for rounding, on the straight placement as well as on the arc.
        EXPECT_LE(kept.Width(), placed.Width() + 2) << arc;
        EXPECT_LE(kept.Height(), placed.Height() + 2) << arc;
        EXPECT_GE(kept.left, placed.left - 2) << arc;
        EXPECT_LE(kept.bottom, placed.bottom + 2) << arc;
    }
}

TEST_F(TypemessageTest, CharactersOutsideTheVisibleAreaAreSkipped)
{
    BoxFoundry foundry("a   a");
    Typemessage m = Message(&foundry, 5);
    m.progress = -1;
    ASSERT_EQ(DrawMessage(&m), 0);
    // The three spaces have no ink and give no paint.
    ASSERT_EQ(context.paints().size(), 2u);
    const QRectF first = context.paints()[0].path.boundingRect();

    // Both records are emptied so that the checks below see the second draw alone. The level must
    // be set again too, because the first draw left it at 0.
    context.clear();
    foundry.outlineRequests.clear();
    // The visible area ends 10 units right of the first letter, before the second one starts.
    context.setVisibleRect(QRectF(0, 0, first.right() + 10, 5000));
    m.progress = -1;
    ASSERT_EQ(DrawMessage(&m), 0);
    // The second letter is ruled out before its outline is requested, not merely left unpainted.
    EXPECT_EQ(foundry.outlineRequests, (std::vector<int>{0}));
    EXPECT_EQ(context.paints().size(), 1u);
    // Skipped characters do not keep the redraw pending.
    EXPECT_EQ(m.progress, 0);
}

} // namespace
