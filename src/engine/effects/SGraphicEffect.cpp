/*
 * Stores the extra graphic record as 8 bytes and restores it, both ways in the same field order.
 * The second byte fills the gap before the first 16-bit field.
 */
#include "engine/effects/SGraphicEffect.h"

#include "engine/dap/ByteCursor.h"
#include "engine/dap/ByteSink.h"
#include "foundation/CReportError.h"

QByteArray SGraphicEffect::Archive() const
{
    QByteArray bytes(kStoredSize, '\0');
    ByteSink sink(std::span(reinterpret_cast<uint8_t*>(bytes.data()), std::size_t(bytes.size())));
    sink.U8(uint8_t(bBitmap));
    // Written as a fixed zero, so equal records give equal blobs.
    sink.U8(0);
    sink.LE16(wCategory);
    sink.LE16(wGraphicColor);
    sink.LE16(wGraphicMonoColor);
    return bytes;
}

SGraphicEffect SGraphicEffect::Unarchive(const QByteArray& bytes)
{
    SGraphicEffect effect;
    if (bytes.size() != kStoredSize) {
        CReportError::ReportError(__FILE__, __LINE__);
        return effect;
    }
    ByteCursor in(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), std::size_t(bytes.size())));
    uint8_t bitmap = 0;
    // Read only to move the cursor past the gap; its value is dropped.
    uint8_t padding = 0;
    in.U8(&bitmap);
    in.U8(&padding);
    in.LE16(&effect.wCategory);
    in.LE16(&effect.wGraphicColor);
    in.LE16(&effect.wGraphicMonoColor);
    // Read unsigned, then cast back, so a stored 0xFF returns as -1.
    effect.bBitmap = int8_t(bitmap);
    return effect;
}
