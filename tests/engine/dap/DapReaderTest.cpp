/*
 * Checks the reader against graphics from the builder and against one written out byte by byte, so
 * that an error shared by builder and reader would still show. GetDapGraphicData reads the header
 * and one colour set; GetDapItemData walks the items, with the position kept in the
 * GraphicItemData from call to call. Damaged copies of the same graphics must end in an error from
 * one of the two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DapFixtures.h"
#include "engine/dap/DapBuilder.h"
#include "engine/dap/DapReader.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/Outline.h"

namespace {

using namespace DapReader;

std::string nameOf(const GraphicData& data)
{
    return std::string(data.colorsetName.data());
}

// Three colour sets; set 1 uses a direct colour.
std::vector<uint8_t> threeSetGraphic()
{
    return dapfixtures::Build(
        {"Red", "Blue", "Mono"},
        [] {
            // The pairs hold fill and outline codes in set order, so set 1 gives this item fill 40
            // and outline 6. Flags 0x07 ask for both; the triangle's 0x05 has no outline and the
            // curve's 0x02 has no fill.
            dapfixtures::AddPolygon({0, 0, 1000, 0, 1000, 500, 0, 500}, 0x07, 50, {{3, 4}, {40, 6}, {7, 8}});
            dapfixtures::AddPolygon({100, 100, 900, 100, 500, 400}, 0x05, 0, {{9, 0}, {12, 0}, {10, 0}});
            ASSERT_EQ(DapBuilder::GraphicItemOpen(), 0);
            ASSERT_EQ(DapBuilder::GraphicMoveTo(0, 250), 0);
            ASSERT_EQ(DapBuilder::GraphicCurveTo(250, 0, 750, 500, 1000, 250), 0);
            ASSERT_EQ(DapBuilder::GraphicItemClose(
                          0x02, 10, std::vector<DapBuilder::ColourPair>{{0, 2}, {0, 2}, {0, 2}}),
                      0);
        },
        1000, 500);
}

TEST(DapReader, BuilderOutputReadsBack)
{
    const std::vector<uint8_t> graphic = threeSetGraphic();
    GraphicData data;
    ASSERT_EQ(GetDapGraphicData(&data, graphic, 2, true), 0);
    EXPECT_EQ(data.width, 1000);
    EXPECT_EQ(data.height, 500);
    EXPECT_EQ(data.itemCount, 3);
    EXPECT_EQ(data.colorsetCount, 3);
    EXPECT_EQ(data.firstDirectColorset, 1);
    EXPECT_EQ(nameOf(data), "Mono");
    // The items add 7 and 8, then 10, then 2. The triangle's unused outline and the curve's unused
    // fill, both code 0, set no bit.
    EXPECT_EQ(data.colorMask, (1u << 7) | (1u << 8) | (1u << 10) | (1u << 2));

    ASSERT_EQ(GetDapGraphicData(&data, graphic, 1, true), 0);
    EXPECT_EQ(nameOf(data), "Blue");
    EXPECT_TRUE(data.colorMask & GraphicData::kDirectColourBit);
    // Sets run from 0 to 2, so 3 is refused here, while -1 reads the header without choosing a
    // set.
    EXPECT_EQ(GetDapGraphicData(&data, graphic, 3, false), TYPERESULT_COLORSET_RANGE);
    ASSERT_EQ(GetDapGraphicData(&data, graphic, -1, true), 0);
    EXPECT_EQ(nameOf(data), "");
    EXPECT_EQ(data.colorMask, 0u);

    // Fill and outline codes of each set, in set order, right after the flags and the width.
    EXPECT_EQ(std::vector<uint8_t>(graphic.begin() + 31, graphic.begin() + 37),
              (std::vector<uint8_t>{3, 4, 40, 6, 7, 8}));

    GraphicItemData item;
    Outline outline;
    // The fresh item data starts at the first item; passing it again below moves on to the next,
    // so these calls must stay in order.
    ASSERT_EQ(GetDapItemData(&item, &outline, graphic, 2), 0);
    EXPECT_EQ(item.flags, 0x07);
    EXPECT_EQ(item.fillColor, 7);
    EXPECT_EQ(item.outlineColor, 8);
    EXPECT_NEAR(item.outlineWidth, 50 * 65536 / 500, 16); // a fraction of the height
    EXPECT_EQ(outline.count, 4);
    EXPECT_EQ(outline.closed, 1);
    EXPECT_EQ(outline.commandCount, 1);
    EXPECT_EQ(outline.commands[0], 0xE3);
    EXPECT_NEAR(outline.x[1], 65535, 16);
    EXPECT_NEAR(outline.y[2], 65535, 16);

    ASSERT_EQ(GetDapItemData(&item, &outline, graphic, 7), 0); // out of range reads set 0
    EXPECT_EQ(item.fillColor, 9);
    EXPECT_EQ(item.outlineColor, 0);
    EXPECT_NEAR(outline.x[2], 500 * 65536 / 1000, 16);

    ASSERT_EQ(GetDapItemData(&item, &outline, graphic, 0), 0);
    EXPECT_EQ(item.flags, 0x02);
    EXPECT_EQ(outline.closed, 0);
    EXPECT_EQ(outline.count, 4);
    EXPECT_EQ(outline.commands[0], 0xC1); // a move and one curve, last
}

// One item, one set "A": a closed, filled path of a move and three lines.
const std::vector<uint8_t> kHandWritten = {
    0,    0, 0, 100, 0, 100, 0,    1,    1,    1,    0, 2, 0,    0,    'A', 0,          // header and name
    0x05, 3, 0, 15,  0, 4,   0x12, 0x34, 0x56, 0x80, 0, 0, 0x80, 0x80, 0,   0, 0x80, 0, // item
    0xE3};

TEST(DapReader, HandWrittenItemDecodes)
{
    GraphicItemData item;
    Outline outline;
    ASSERT_EQ(GetDapItemData(&item, &outline, kHandWritten, 0), 0);
    EXPECT_EQ(item.fillColor, 3);
    // A vertex takes three bytes: the high eight bits of x, those of y, then the low four bits of
    // x and of y. So 0x12, 0x34, 0x56 gives 0x125 and 0x346.
    EXPECT_EQ(outline.x[0], 0x1258); // graphic x 0x125, y 0x346, each << 4 + 8
    EXPECT_EQ(outline.y[0], 0x3468);
    EXPECT_EQ(outline.x[1], 0x8008);
    EXPECT_EQ(outline.y[1], 0x0008);
    EXPECT_EQ(outline.contours, 1);
    // 16 bytes of header and name, 2 of flags and fill, 2 of path length and 15 of path make 35,
    // the whole block.
    EXPECT_EQ(item.position, kHandWritten.size());

    std::vector<uint8_t> font = kHandWritten;
    font[0] = kFontMarker;
    GraphicData data;
    EXPECT_EQ(GetDapGraphicData(&data, font, -1, false), TYPERESULT_DATA_INVALID);
}

TEST(DapReader, MalformedGraphicsAreRefused)
{
    GraphicData data;
    GraphicItemData item;
    Outline outline;
    for (const std::vector<uint8_t>& source : {kHandWritten, threeSetGraphic()}) {
        for (const std::vector<uint8_t>& prefix : dapfixtures::Prefixes(source)) {
            const uint16_t header = GetDapGraphicData(&data, prefix, 0, true);
            uint16_t items = 0;
            GraphicItemData cursor;
            // Three reads cover the larger graphic. They run even when the header was refused, so
            // the item reader also meets those prefixes.
            for (int i = 0; i < 3 && items == 0; ++i)
                items = GetDapItemData(&cursor, &outline, prefix, 0);
            EXPECT_TRUE(header != 0 || items != 0) << "prefix of " << prefix.size();
        }
    }

    struct Case
    {
        const char* what;
        std::size_t offset;
        uint8_t value;
        uint16_t result;
    };
    // Each case changes one byte. Nine vertices would need 27 bytes where the path has 12, and a
    // kind byte of 0xE4 counts four lines where only three vertices follow the move.
    const Case cases[] = {
        {"more items than written", 7, 2, TYPERESULT_DATA_INVALID},
        {"name block past the end", 11, 200, TYPERESULT_DATA_INVALID},
        {"colour entries past the end", 13, 100, TYPERESULT_DATA_INVALID},
        {"name without its end", 15, 'B', TYPERESULT_DATA_INVALID},
        {"path length past the end", 19, 16, TYPERESULT_DATA_INVALID},
        {"vertex count past the path", 21, 9, TYPERESULT_MALFORMED_PATH},
        {"kind byte without a run", 34, 0x80, TYPERESULT_MALFORMED_PATH},
        {"kind byte count too large", 34, 0xE4, TYPERESULT_MALFORMED_PATH},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = kHandWritten;
        bad[c.offset] = c.value;
        uint16_t result = GetDapGraphicData(&data, bad, 0, true);
        if (result == 0) {
            // Clears the position left by the previous case, so reading starts at the first item
            // again.
            item = GraphicItemData{};
            result = GetDapItemData(&item, &outline, bad, 0);
        }
        EXPECT_EQ(result, c.result) << c.what;
    }
}

} // namespace
