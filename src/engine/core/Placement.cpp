/*
 * Converts a placement to and from its stored bytes one word at a time, low byte first, so the
 * result does not depend on the machine's byte order. Both directions must use the same offsets.
 */
#include "engine/core/Placement.h"

namespace {

void PutWord(uint8_t* out, uint16_t value)
{
    out[0] = uint8_t(value & 0xFF);
    out[1] = uint8_t(value >> 8);
}

uint16_t GetWord(const uint8_t* in)
{
    return uint16_t(in[0] | (in[1] << 8));
}

} // namespace

void Placement::Serialise(std::span<uint8_t, kStoredSize> out) const
{
    PutWord(&out[0], length);
    PutWord(&out[2], breadth);
    PutWord(&out[4], uint16_t(pivot.x));
    PutWord(&out[6], uint16_t(pivot.y));
    PutWord(&out[8], baselineAngle);
    // skew shares its storage with angleRange, so this word carries an arc's span as well.
    PutWord(&out[10], skew);
    PutWord(&out[12], uint16_t(xStretch));
    out[14] = type;
    out[15] = lengthFraction;
}

Placement Placement::Deserialise(std::span<const uint8_t, kStoredSize> in)
{
    Placement placement;
    placement.length = GetWord(&in[0]);
    placement.breadth = GetWord(&in[2]);
    // The cast back to int16_t restores the sign: -1 is stored as 0xFFFF.
    placement.pivot.x = int16_t(GetWord(&in[4]));
    placement.pivot.y = int16_t(GetWord(&in[6]));
    placement.baselineAngle = GetWord(&in[8]);
    placement.skew = GetWord(&in[10]);
    placement.xStretch = int16_t(GetWord(&in[12]));
    placement.type = in[14];
    placement.lengthFraction = in[15];
    return placement;
}
