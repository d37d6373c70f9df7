/*
 * Builds small Psd opcode streams by hand and checks how they are measured, coloured and drawn.
 * PsdWriter gathers opcodes and operands, and bytes() puts the 18-byte header in front of them.
 * The tests then walk the stream for its bounds with readAll, ask for its sizes and colour sets,
 * or wrap it with psdGraphic and draw it. Drawing goes to the recording context that the fixture
 * installs as the draw device, so the drawing tests read their paints from there. Broken and cut
 * streams take the same routes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QByteArray>

#include "DapFixtures.h"
#include "engine/dap/DapRenderer.h"
#include "engine/dap/PsdReader.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/Outline.h"

namespace {

using namespace PsdReader;

constexpr uint16_t kPsdType = 210;

// Writes a Psd graphic: an empty box and mask (to be computed), then the opcodes.
class PsdWriter
{
public:
    PsdWriter& op(uint8_t opcode)
    {
        ++mCount;
        mOps.push_back(opcode);
        return *this;
    }
    PsdWriter& byte(uint8_t b)
    {
        mOps.push_back(b);
        return *this;
    }
    // Low byte first, whatever the host: -5 is 0xFFFB and goes out as FB FF.
    PsdWriter& word(int16_t w)
    {
        mOps.push_back(uint8_t(w & 0xFF));
        mOps.push_back(uint8_t((w >> 8) & 0xFF));
        return *this;
    }
    PsdWriter& box(uint8_t flags, int16_t x1, int16_t y1, int16_t x2, int16_t y2)
    {
        return op(2).byte(flags).word(x1).word(y1).word(x2).word(y2);
    }
    PsdWriter& rgb(uint8_t opcode, uint8_t r, uint8_t g, uint8_t b)
    {
        return op(opcode).byte(r).byte(g).byte(b);
    }

    // The first 14 bytes stay zero; the opcode count follows at 14 and the length of the opcode
    // data at 16, both low byte first and 16 bits wide. A single box has count 1 and length 10
    // (opcode, flags, four words), which makes 28 bytes in all.
    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out(18, 0);
        out[14] = uint8_t(mCount & 0xFF);
        out[15] = uint8_t(mCount >> 8);
        out[16] = uint8_t(mOps.size() & 0xFF);
        out[17] = uint8_t(mOps.size() >> 8);
        out.insert(out.end(), mOps.begin(), mOps.end());
        return out;
    }

private:
    uint16_t mCount = 0;
    std::vector<uint8_t> mOps;
};

class PsdReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { SDapLib::InitContextDrawDevice(&context); }
    void TearDown() override { SDapLib::CloseDrawDevice(); }

    // Reads items with a bound until the stream ends; returns the last result.
    static uint16_t readAll(const std::vector<uint8_t>& psd, std::vector<Rect>* bounds)
    {
        // The one object handed from call to call. It has to live outside the loop, or each call
        // would start over at the first opcode.
        GraphicItemData item;
        for (;;) {
            // Inverted limits, near edges at the maximum and far edges at the minimum, so that the
            // first point replaces all four.
            Rect r{0x7FFF, 0x7FFF, -0x8000, -0x8000};
            uint8_t colours[2];
            if (const uint16_t result = GetPsdItemData(&item, colours, &r, nullptr, psd, 1))
                return result;
            // A successful call that leaves the item at the start has found the end of the stream.
            // The test comes before the push, so that last call adds no bound.
            if (item.AtStart())
                return 0;
            bounds->push_back(r);
        }
    }

    // A Psd graphic in a placement centred on (500, 500).
    static DapGraphic psdGraphic(const std::vector<uint8_t>& bytes, uint16_t length, uint16_t breadth)
    {
        DapGraphic g;
        g.graphicData = bytes;
        g.typeId = kPsdType;
        g.placement.length = length;
        g.placement.breadth = breadth;
        g.placement.pivot = {500, 500};
        return g;
    }

    GRecordingContext context;
};

TEST_F(PsdReaderTest, BoxesBoundAndFillTheHeader)
{
    const std::vector<uint8_t> psd = PsdWriter().box(1, 0, 0, 100, 50).bytes();
    std::vector<Rect> bounds;
    ASSERT_EQ(readAll(psd, &bounds), 0);
    ASSERT_EQ(bounds.size(), 1u);
    // Rect lists top, left, bottom, right, while the writer takes x before y. The far edges lie
    // one past the last point: y 0 to 50 gives 0 and 51, x 0 to 100 gives 0 and 101.
    EXPECT_EQ(bounds[0], (Rect{0, 0, 51, 101}));

    PsdInfo info;
    ASSERT_EQ(FinishPsdData(psd, &info), 0);
    EXPECT_EQ(info.x, 0);
    EXPECT_EQ(info.width, 101);
    // With y pointing up, the origin sits on the highest row, 50, and the negative height leads
    // down over the 51 rows to 0.
    EXPECT_EQ(info.y, 50);
    EXPECT_EQ(info.height, -51);

    GraphicData data;
    ASSERT_EQ(PsdStudioFunction(&data, nullptr, nullptr, psd, 0, true), 0);
    EXPECT_EQ(data.width, 101);
    EXPECT_EQ(data.height, 51);
    EXPECT_EQ(data.itemCount, kOpenItemCount);
    EXPECT_EQ(data.colorsetCount, 1);
    EXPECT_EQ(std::string(data.colorsetName.data()), psdMonoColorsetName);
}

TEST_F(PsdReaderTest, ColourSetsFollowTheColours)
{
    const std::vector<uint8_t> grey = PsdWriter().rgb(14, 128, 128, 128).box(1, 0, 0, 10, 10).bytes();
    const std::vector<uint8_t> red = PsdWriter().rgb(14, 255, 0, 0).box(1, 0, 0, 10, 10).bytes();
    GraphicData data;
    // Equal red, green and blue parts leave only one set, so asking for set 1 is refused below; a
    // single real colour adds the second set.
    ASSERT_EQ(PsdStudioFunction(&data, nullptr, nullptr, grey, -1, false), 0);
    EXPECT_EQ(data.colorsetCount, 1);
    EXPECT_EQ(PsdStudioFunction(&data, nullptr, nullptr, grey, 1, false), TYPERESULT_COLORSET_RANGE);
    ASSERT_EQ(PsdStudioFunction(&data, nullptr, nullptr, red, 1, false), 0);
    EXPECT_EQ(data.colorsetCount, 2);
    EXPECT_EQ(std::string(data.colorsetName.data()), psdPolyColorsetName);

    // Set 0 converts colours to greys.
    GraphicItemData item;
    uint8_t colours[2];
    ASSERT_EQ(GetPsdItemData(&item, colours, nullptr, nullptr, red, 0), 0);
    EXPECT_LE(colours[0], 34);
    item = GraphicItemData{};
    ASSERT_EQ(GetPsdItemData(&item, colours, nullptr, nullptr, red, 1), 0);
    EXPECT_GT(colours[0], 34);
}

TEST_F(PsdReaderTest, PointCodingAndTheCurrentPoint)
{
    // Flag 8 packs a point into one byte, a nibble each for x and y, and a nibble n moves by 7 -
    // n: 0x77 stays put, 0x78 takes one off y, 0x88 one off both. Byte 240 announces an absolute
    // point in two words. Without the flag each coordinate has its own byte, which is subtracted,
    // and 128 announces the absolute point.
    const std::vector<uint8_t> psd = PsdWriter()
                                         .op(8)
                                         .byte(0)
                                         .word(0) // no points: skipped
                                         .op(8)
                                         .byte(8)
                                         .word(4)
                                         .byte(240)
                                         .word(10)
                                         .word(10)
                                         .byte(0x77)
                                         .byte(0x78)
                                         .byte(0x88)
                                         .op(8)
                                         .byte(0)
                                         .word(2)
                                         .byte(2)
                                         .byte(3)
                                         .byte(128)
                                         .word(40)
                                         .word(-5)
                                         .bytes();
    std::vector<Rect> bounds;
    ASSERT_EQ(readAll(psd, &bounds), 0);
    ASSERT_EQ(bounds.size(), 2u);
    // (10, 10), (10, 10), (10, 9), (9, 8)
    EXPECT_EQ(bounds[0], (Rect{8, 9, 11, 11}));
    // From the carried point (9, 8): minus (2, 3) gives (7, 5); then absolute (40, -5).
    EXPECT_EQ(bounds[1], (Rect{-5, 7, 6, 41}));

    const std::vector<uint8_t> invalid = PsdWriter().box(1, 0, 0, 1, 1).op(3).box(1, 0, 0, 2, 2).bytes();
    bounds.clear();
    EXPECT_EQ(readAll(invalid, &bounds), TYPERESULT_DATA_INVALID);
    const std::vector<uint8_t> badCommand =
        PsdWriter().op(11).byte(1).word(0).word(0).byte(0).byte('X').byte(0).word(0).word(0).bytes();
    bounds.clear();
    EXPECT_EQ(readAll(badCommand, &bounds), TYPERESULT_DATA_INVALID);
}

TEST_F(PsdReaderTest, ShapesDrawThroughTheRenderer)
{
    PsdWriter writer;
    writer.rgb(14, 0, 0, 0).rgb(15, 0, 0, 0).op(12).byte(22);
    // A packed polygon: move, two curves, a line, closed.
    writer.op(11).byte(3 | 4).word(0).word(0).byte(0);
    // B with 2 takes two curves of three points, L with 1 takes one line point, and C closes; with
    // the starting move that uses the 1 + 6 + 1 = 8 points below. The literal is split because C
    // is a hex digit and would otherwise become part of the escape before it.
    for (char c : std::string("B\x02L\x01"
                              "C"))
        writer.byte(uint8_t(c));
    writer.byte(0);
    const int16_t points[][2] = {{0, 0},     {20, 40},   {80, 40}, {100, 0},
                                 {120, -40}, {180, -40}, {200, 0}, {100, -100}};
    for (const auto& p : points)
        writer.word(p[0]).word(p[1]);
    writer.box(1, 0, 0, 50, 50);
    const std::vector<uint8_t> psd = writer.bytes();
    const std::vector<uint8_t> copy = psd;

    DapGraphic g = psdGraphic(psd, 400, 280);
    ASSERT_EQ(DaptypeDrawGraphic(&g), 0);
    EXPECT_EQ(g.progress, 0);
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].mode, GContext::DrawingMode::FillStroke);
    EXPECT_GT(paints[0].lineWidth, 1);
    // y points up: the box's top edge (y 50) lies near the placement's top, the polygon's lowest point
    // (y -100) near its bottom. The graphic spans y -101..50 including the pen.
    const auto mapY = [](double y) { return 360 + (50 - y) * 280 / 152; };
    // mapY(50) is 360 and mapY(-100) is 360 + 150 * 280 / 152, about 636; the 152 rows are -101 to
    // 50, both counted.
    EXPECT_NEAR(paints[1].path.boundingRect().top(), mapY(50), 3);
    EXPECT_NEAR(paints[0].path.boundingRect().bottom(), mapY(-100), 3);
    EXPECT_EQ(psd, copy);
}

TEST_F(PsdReaderTest, ShapeThatCannotBeBuiltDoesNotLoseTheRest)
{
    PsdWriter writer;
    // Packed points again: 0x67 adds one to x and 0x76 one to y, so the 1899 bytes after the
    // absolute start describe a long staircase.
    writer.rgb(14, 0, 0, 0).op(8).byte(1 | 8).word(1900).byte(240).word(0).word(0);
    for (int i = 1; i < 1900; ++i)
        writer.byte(i % 2 ? 0x67 : 0x76);
    writer.box(1, 0, 0, 30, 30).box(1, 40, 40, 60, 60);
    const std::vector<uint8_t> psd = writer.bytes();

    DapGraphic g = psdGraphic(psd, 400, 400);
    ASSERT_EQ(DaptypeDrawGraphic(&g), 0);
    // One paint for each box; the staircase leaves none and does not end the drawing.
    EXPECT_EQ(context.paints().size(), 2u);

    // A prefix that includes the whole header still announces three opcodes and 23 bytes of data,
    // however few follow, so the counts alone cannot tell the reader where to stop.
    for (const std::vector<uint8_t>& prefix : dapfixtures::Prefixes(PsdWriter()
                                                                        .box(3, 0, 0, 9, 9)
                                                                        .op(12)
                                                                        .byte(4)
                                                                        .op(8)
                                                                        .byte(0)
                                                                        .word(2)
                                                                        .byte(1)
                                                                        .byte(2)
                                                                        .byte(128)
                                                                        .word(5)
                                                                        .word(6)
                                                                        .bytes())) {
        DapGraphic p = g;
        p.graphicData = prefix;
        p.progress = DapGraphic::kDrawAll;
        DaptypeDrawGraphic(&p); // refused or partly drawn, never read out of bounds
        GraphicData data;
        GetGraphicData(&data, prefix, kPsdType, 0, true);
    }
}

} // namespace
