/*
 * Packs a photo's placement into a fixed 12-byte record and reads it back, with the same bytes on
 * hosts of either byte order.
 */
#include "model/PhotoPlacement.h"

#include <bit>
#include <cstdint>

#include <QtEndian>

QByteArray PhotoPlacement::Serialised() const
{
    QByteArray out(kStoredSize, Qt::Uninitialized);
    char* p = out.data();
    qToLittleEndian<int16_t>(delta.x, p);
    qToLittleEndian<int16_t>(delta.y, p + 2);
    // The float's bits are stored unchanged, so the value survives exactly: a scale of 1.0 becomes
    // the bytes 00 00 80 3F.
    qToLittleEndian<uint32_t>(std::bit_cast<uint32_t>(rotate), p + 4);
    qToLittleEndian<uint32_t>(std::bit_cast<uint32_t>(scale), p + 8);
    return out;
}

std::optional<PhotoPlacement> PhotoPlacement::Deserialise(const QByteArray& in)
{
    if (in.size() != kStoredSize)
        return std::nullopt;
    const char* p = in.constData();
    PhotoPlacement placement;
    placement.delta.x = qFromLittleEndian<int16_t>(p);
    placement.delta.y = qFromLittleEndian<int16_t>(p + 2);
    placement.rotate = std::bit_cast<float>(qFromLittleEndian<uint32_t>(p + 4));
    placement.scale = std::bit_cast<float>(qFromLittleEndian<uint32_t>(p + 8));
    return placement;
}
