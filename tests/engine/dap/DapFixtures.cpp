/*
 * Builds graphics through the builder and cuts them into prefixes. The builder holds the open
 * graphic between calls, so items must be added from the body that Build runs between opening and
 * closing.
 */
#include "DapFixtures.h"

#include <gtest/gtest.h>

namespace dapfixtures {

std::vector<uint8_t> Build(std::initializer_list<std::string_view> names, const std::function<void()>& body,
                           int16_t extentX, int16_t extentY)
{
    std::vector<uint8_t> block(65500);
    const std::vector<std::string_view> list(names);
    EXPECT_EQ(DapBuilder::GraphicOpen(block, {}, list, 0, 0, extentX, extentY), 0);
    body();
    const uint32_t length = DapBuilder::GraphicClose(uint16_t(extentX), uint16_t(extentY));
    block.resize(length);
    // Asks to drop the spare capacity, so that a read past the graphic's end is not hidden by the
    // rest of the large block.
    block.shrink_to_fit();
    return block;
}

void AddPolygon(std::initializer_list<int16_t> xy, uint8_t flags, uint16_t outlineWidth,
                std::initializer_list<DapBuilder::ColourPair> colours)
{
    ASSERT_EQ(DapBuilder::GraphicItemOpen(), 0);
    const std::vector<int16_t> points(xy);
    ASSERT_EQ(DapBuilder::GraphicPolygon(points, 0), 0);
    const std::vector<DapBuilder::ColourPair> pairs(colours);
    ASSERT_EQ(DapBuilder::GraphicItemClose(flags, outlineWidth, pairs), 0);
}

std::vector<std::vector<uint8_t>> Prefixes(const std::vector<uint8_t>& bytes)
{
    std::vector<std::vector<uint8_t>> prefixes;
    // Starts with the empty prefix and stops one byte short of the whole.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        prefixes.emplace_back(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    return prefixes;
}

} // namespace dapfixtures
