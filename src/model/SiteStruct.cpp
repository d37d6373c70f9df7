/*
 * Converts a site record to and from its 132-byte stored form, one field at a time. Serialise and
 * Deserialise walk the fields in the same order with no tags or offsets in the data, so a change
 * to one must be matched in the other. The small Put and Get helpers come in pairs for the same
 * reason. The QByteArray versions only wrap the span versions.
 */
#include "model/SiteStruct.h"

#include "engine/dap/ByteCursor.h"
#include "engine/dap/ByteSink.h"

namespace {

void PutColour(ByteSink& out, const RGBColor& colour)
{
    out.LE16(colour.red);
    out.LE16(colour.green);
    out.LE16(colour.blue);
}

void GetColour(ByteCursor& in, RGBColor* colour)
{
    in.LE16(&colour->red);
    in.LE16(&colour->green);
    in.LE16(&colour->blue);
}

void PutSigned(ByteSink& out, int16_t value)
{
    // The bit pattern is kept: -2 is stored as 0xFFFE, bytes FE FF, and GetSigned turns it back
    // into -2.
    out.LE16(uint16_t(value));
}

void GetSigned(ByteCursor& in, int16_t* value)
{
    uint16_t word = 0;
    in.LE16(&word);
    *value = int16_t(word);
}

void PutRect(ByteSink& out, const Rect& rect)
{
    PutSigned(out, rect.top);
    PutSigned(out, rect.left);
    PutSigned(out, rect.bottom);
    PutSigned(out, rect.right);
}

void GetRect(ByteCursor& in, Rect* rect)
{
    GetSigned(in, &rect->top);
    GetSigned(in, &rect->left);
    GetSigned(in, &rect->bottom);
    GetSigned(in, &rect->right);
}

} // namespace

SiteStruct SiteStruct::Zeroed()
{
    SiteStruct record;
    // Placement brings its own defaults, which the initialisers of SiteStruct do not reach, so
    // these two are cleared by hand.
    record.placement.xStretch = 0;
    record.placement.type = 0;
    return record;
}

void SiteStruct::Serialise(std::span<uint8_t, kStoredSize> block) const
{
    ByteSink out(block);
    out.LE16(flags);
    out.LE16(internalStatus);
    out.LE16(doLevel);
    out.U8(uint8_t(reserved));
    // Padding is written as zero whatever the field holds, so equal sites give equal bytes.
    out.U8(0);
    std::array<uint8_t, Placement::kStoredSize> placementBytes{};
    placement.Serialise(placementBytes);
    out.Bytes(placementBytes);
    out.LE16(modifiers);
    out.LE16(effectId);
    out.U8(shapeId);
    out.U8(alignment);
    PutRect(out, bounds);
    // The crop goes left, top, right, bottom, while PutRect starts with top.
    out.LE16(crop.left);
    out.LE16(crop.top);
    out.LE16(crop.right);
    out.LE16(crop.bottom);
    out.LE16(currentSurface);
    out.Bytes(std::array<uint8_t, 4>{}); // cropped image: a runtime reference
    out.Bytes(colors);
    out.Bytes(monoColors);
    out.U8(uint8_t(isCropped));
    out.U8(0);
    // The gradient starts at byte 100: 2 for the style, 18 for three colours and 8 for four words
    // reach 128, and the last slot ends the record at 132.
    PutSigned(out, gradientData.style);
    PutColour(out, gradientData.color1);
    PutColour(out, gradientData.color2);
    PutColour(out, gradientData.outlineColor);
    PutSigned(out, gradientData.outlineWidth);
    PutSigned(out, gradientData.angle);
    PutSigned(out, gradientData.centerX);
    PutSigned(out, gradientData.centerY);
    out.Bytes(std::array<uint8_t, 4>{}); // clipping path: a runtime reference
}

QByteArray SiteStruct::Serialised() const
{
    QByteArray bytes(kStoredSize, '\0');
    Serialise(std::span<uint8_t, kStoredSize>(reinterpret_cast<uint8_t*>(bytes.data()), kStoredSize));
    return bytes;
}

std::optional<SiteStruct> SiteStruct::Deserialise(std::span<const uint8_t> block)
{
    // This check covers every read below, whose results are not tested; an empty array is refused
    // here too.
    if (block.size() != kStoredSize)
        return std::nullopt;
    ByteCursor in(block);
    // Starting from zero gives the skipped padding and reference slots their value.
    SiteStruct record = Zeroed();
    in.LE16(&record.flags);
    in.LE16(&record.internalStatus);
    in.LE16(&record.doLevel);
    in.S8(&record.reserved);
    in.Skip(1);
    std::span<const uint8_t> placementBytes;
    in.Take(Placement::kStoredSize, &placementBytes);
    record.placement = Placement::Deserialise(placementBytes.first<Placement::kStoredSize>());
    in.LE16(&record.modifiers);
    in.LE16(&record.effectId);
    in.U8(&record.shapeId);
    in.U8(&record.alignment);
    GetRect(in, &record.bounds);
    in.LE16(&record.crop.left);
    in.LE16(&record.crop.top);
    in.LE16(&record.crop.right);
    in.LE16(&record.crop.bottom);
    in.LE16(&record.currentSurface);
    // Passes over the cropped image slot, so a stored reference never reaches the record.
    in.Skip(4);
    for (uint8_t& code : record.colors)
        in.U8(&code);
    for (uint8_t& code : record.monoColors)
        in.U8(&code);
    in.S8(&record.isCropped);
    in.Skip(1);
    GetSigned(in, &record.gradientData.style);
    GetColour(in, &record.gradientData.color1);
    GetColour(in, &record.gradientData.color2);
    GetColour(in, &record.gradientData.outlineColor);
    GetSigned(in, &record.gradientData.outlineWidth);
    GetSigned(in, &record.gradientData.angle);
    GetSigned(in, &record.gradientData.centerX);
    GetSigned(in, &record.gradientData.centerY);
    // The last four bytes, the clipping path slot, are left unread and the field stays zero.
    return record;
}

std::optional<SiteStruct> SiteStruct::Deserialise(const QByteArray& bytes)
{
    return Deserialise(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}
