#include "RenderFixtures.h"

#include <span>
#include <string_view>

#include "engine/dap/DapBuilder.h"
#include "engine/device/DrawColors.h"

namespace renderfixtures {

QRgb Palette(uint32_t code)
{
    const RGBColor c = GetDrawLibColor(uint8_t(code));
    return qRgb(c.red >> 8, c.green >> 8, c.blue >> 8);
}

namespace {

// A one-polygon graphic in a 1000 x 1000 box, built without the test framework so that benchmarks
// share it.
std::vector<uint8_t> PolygonGraphic(std::span<const int16_t> xy)
{
    std::vector<uint8_t> block(65500);
    const std::vector<std::string_view> names{"Colour"};
    DapBuilder::GraphicOpen(block, {}, names, 0, 0, 1000, 1000);
    DapBuilder::GraphicItemOpen();
    DapBuilder::GraphicPolygon(xy, 0);
    DapBuilder::GraphicItemClose(0x05, 0, std::vector<DapBuilder::ColourPair>{{9, 0}});
    block.resize(DapBuilder::GraphicClose(1000, 1000));
    return block;
}

} // namespace

const std::vector<uint8_t>& Star()
{
    static const std::vector<uint8_t> bytes = PolygonGraphic(kStar);
    return bytes;
}

const std::vector<uint8_t>& Square()
{
    static constexpr std::array<int16_t, 8> kSquare = {0, 0, 1000, 0, 1000, 1000, 0, 1000};
    static const std::vector<uint8_t> bytes = PolygonGraphic(kSquare);
    return bytes;
}

EffectData Recipe(uint8_t family, uint16_t stages, uint16_t depth, uint16_t direction, uint8_t style)
{
    EffectData r;
    r.family = family;
    r.stages = stages;
    r.depth = depth;
    r.direction = direction;
    r.style = style;
    r.vanishingX = 0x8000;
    r.vanishingY = 0x4000;
    r.finish = 0x4000;
    return r;
}

DapBasicShape ShapeOf(const std::vector<uint8_t>& graphic, const EffectData& recipe, const uint32_t* colours,
                      uint16_t size)
{
    DapBasicShape s;
    s.placement.length = size;
    s.placement.breadth = size;
    s.placement.pivot = {int16_t(size), int16_t(size)};
    s.graphicData = graphic;
    s.alignment = 0x11;
    s.outlineWidth = 300;
    s.recipe = recipe;
    s.colours = colours;
    return s;
}

Typemessage Message(Foundry* foundry, uint16_t count, uint16_t length, uint16_t breadth,
                    const uint32_t* colours)
{
    Typemessage m;
    m.placement.length = length;
    m.placement.breadth = breadth;
    m.placement.pivot = {int16_t(length / 2 + 100), 600};
    m.charCount = count;
    m.colours = colours;
    m.foundry = foundry;
    return m;
}

} // namespace renderfixtures
