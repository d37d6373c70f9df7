#include "RenderFixtures.h"

#include "../dap/DapFixtures.h"
#include "engine/device/DrawColors.h"

namespace renderfixtures {

QRgb Palette(uint32_t code)
{
    const RGBColor c = GetDrawLibColor(uint8_t(code));
    return qRgb(c.red >> 8, c.green >> 8, c.blue >> 8);
}

const std::vector<uint8_t>& Star()
{
    static const std::vector<uint8_t> bytes = dapfixtures::Build(
        {"Colour"},
        [] {
            dapfixtures::AddPolygon({500, 0,   618, 360, 1000, 360, 690, 590, 810, 950,
                                     500, 730, 190, 950, 310,  590, 0,   360, 382, 360},
                                    0x05, 0, {{9, 0}});
        },
        1000, 1000);
    return bytes;
}

const std::vector<uint8_t>& Square()
{
    static const std::vector<uint8_t> bytes = dapfixtures::Build(
        {"Colour"},
        [] {
            dapfixtures::AddPolygon({0, 0, 1000, 0, 1000, 1000, 0, 1000}, 0x05, 0, {{9, 0}});
        },
        1000, 1000);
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

} // namespace renderfixtures
