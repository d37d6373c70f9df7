/*
 * Converts between gradient extensions and style numbers by searching one small table in either
 * direction, so the two mappings can't drift apart.
 */
#include "engine/effects/EffectCode.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<uint16_t, int16_t>, 3> kExtStyles = {{{0x1000, 1}, {0x1100, 2}, {0x2000, 4}}};

} // namespace

int16_t EffectCode::GradientStyleFromExt(uint16_t ext)
{
    // The whole word must match: 0x1100 gives 2, but 0x1101 gives 0.
    for (const auto& [e, style] : kExtStyles)
        if (e == ext)
            return style;
    return 0;
}

uint16_t EffectCode::ExtFromGradientStyle(int16_t style)
{
    for (const auto& [ext, s] : kExtStyles)
        if (s == style)
            return ext;
    return 0;
}
