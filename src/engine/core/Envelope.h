#pragma once

#include <array>
#include <cstdint>

// The vertical envelope of a vector shape, sampled at 257 positions across the unit width: the top of
// the content and its height at each sample, both in half uncoordinates (0x8000 is the full height).
struct Envelope
{
    static constexpr int kSamples = 257;

    std::array<uint16_t, kSamples> top{};
    std::array<uint16_t, kSamples> height{};
};

static_assert(sizeof(Envelope) == 2 * 2 * 257);
