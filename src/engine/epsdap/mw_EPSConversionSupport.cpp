#include "engine/epsdap/mw_EPSConversionSupport.h"

#include <cmath>

#include "engine/device/DrawColorTables.h"

namespace mw_EPSConversionSupport {

namespace {

// Far beyond any colour: no distance to an entry holding it falls under the starting best of 4.
constexpr double kNoColour = 100.0;

// Black from white to full in steps of about 1/16, as codes 1 to 17.
constexpr std::array<double, 17> kGreyRamp = {0.00, 0.06, 0.13, 0.19, 0.25, 0.31, 0.38, 0.44, 0.50,
                                              0.56, 0.63, 0.69, 0.75, 0.81, 0.88, 0.94, 1.00};

struct FixedEntry
{
    uint8_t code;
    CMYK cmyk;
};

// Entries the converted artwork was made against, whatever the palette holds for their codes.
constexpr FixedEntry kFixedEntries[] = {
    {18, {kNoColour, kNoColour, kNoColour, 0.0}},
    {34, {0.58, 0.87, 0.0, 0.0}},
    {100, {0.0, 0.0, 0.75, 0.0}},
    {254, {0.0, 0.81, 0.86, 0.0}},
    {255, {kNoColour, kNoColour, kNoColour, 0.0}},
};

std::array<CMYK, 256> MakeTable()
{
    std::array<CMYK, 256> table{};
    // The other codes are the palette's colours.
    const auto& packed = DrawColorTables::theBuiltInCMYKList;
    for (std::size_t i = 1; i < table.size(); ++i) {
        for (std::size_t part = 0; part < 4; ++part)
            table[i][part] = double((packed[i] >> (8 * part)) & 0xFF) / 100.0;
    }
    for (std::size_t i = 0; i < kGreyRamp.size(); ++i)
        table[i + 1] = {0.0, 0.0, 0.0, kGreyRamp[i]};
    for (const FixedEntry& entry : kFixedEntries)
        table[entry.code] = entry.cmyk;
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
