#include "engine/epsdap/mw_EPSConversionSupport.h"

#include <cmath>

#include "engine/device/DrawColorTables.h"

namespace mw_EPSConversionSupport {

namespace {

constexpr uint8_t kUnmatchable1 = 18;
constexpr uint8_t kUnmatchable2 = 255;

std::array<CMYK, 256> MakeTable()
{
    std::array<CMYK, 256> table{};
    const auto& packed = DrawColorTables::theBuiltInCMYKList;
    for (std::size_t i = 1; i < table.size(); ++i) {
        for (std::size_t part = 0; part < 4; ++part)
            table[i][part] = double((packed[i] >> (8 * part)) & 0xFF) / 100.0;
    }
    for (const uint8_t code : {kUnmatchable1, kUnmatchable2})
        table[code] = {100.0, 100.0, 100.0, 0.0};
    return table;
}

} // namespace

const std::array<CMYK, 256>& CMYKColorTable()
{
    static const std::array<CMYK, 256> table = MakeTable();
    return table;
}

uint8_t MatchCMYtoPalette(double c, double m, double y, double k)
{
    if (c >= 1.0 && m >= 1.0 && y >= 1.0) {
        c = m = y = 0.0;
        k = 1.0;
    }
    const auto& table = CMYKColorTable();
    uint8_t best = 1;
    double bestDistance = 4.0;
    for (std::size_t code = 1; code < table.size(); ++code) {
        const CMYK& e = table[code];
        const double distance =
            std::fabs(c - e[0]) + std::fabs(m - e[1]) + std::fabs(y - e[2]) + std::fabs(k - e[3]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = uint8_t(code);
        }
    }
    return best;
}

} // namespace mw_EPSConversionSupport
