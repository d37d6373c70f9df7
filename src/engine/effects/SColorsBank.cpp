/*
 * Turns the colour record into a fixed 50-byte blob and back. Both directions must visit the
 * fields in the same order, as the blob carries no tags or version.
 */
#include "engine/effects/SColorsBank.h"

#include "engine/dap/ByteCursor.h"
#include "engine/dap/ByteSink.h"
#include "foundation/CReportError.h"

QByteArray SColorsBank::Archive() const
{
    QByteArray bytes(kStoredSize, '\0');
    ByteSink sink(std::span(reinterpret_cast<uint8_t*>(bytes.data()), std::size_t(bytes.size())));
    sink.Bytes(client);
    sink.Bytes(bank);
    sink.LE16(setId);
    sink.LE16(flag);
    return bytes;
}

SColorsBank SColorsBank::Unarchive(const QByteArray& bytes)
{
    SColorsBank colours;
    // The length is checked once, before any read, which is why the reads below go unchecked: 23 +
    // 23 + 2 + 2 = 50.
    if (bytes.size() != kStoredSize) {
        CReportError::ReportError(__FILE__, __LINE__);
        return colours;
    }
    ByteCursor in(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), std::size_t(bytes.size())));
    for (uint8_t& c : colours.client)
        in.U8(&c);
    for (uint8_t& c : colours.bank)
        in.U8(&c);
    in.LE16(&colours.setId);
    in.LE16(&colours.flag);
    return colours;
}
