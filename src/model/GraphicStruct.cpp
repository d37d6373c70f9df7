/*
 * Converts the graphic record to and from its stored block and keeps its text fields terminated.
 * Serialise and Deserialise walk the fields in the same order, so a change to one has to be made
 * in the other. SetNames packs two texts into one field, which GraphicName and GraphicFile take
 * apart at the terminators.
 */
#include "model/GraphicStruct.h"

#include <algorithm>
#include <cstring>

#include "engine/dap/ByteCursor.h"
#include "engine/dap/ByteSink.h"

namespace {

std::span<const uint8_t> Bytes(const GraphicStruct::TextField& field)
{
    return std::span(reinterpret_cast<const uint8_t*>(field.data()), field.size());
}

void GetText(ByteCursor& in, GraphicStruct::TextField* field)
{
    std::span<const uint8_t> bytes;
    if (in.Take(field->size(), &bytes))
        std::memcpy(field->data(), bytes.data(), bytes.size());
    // Stored bytes may fill the whole slot without a terminator; the last one is given up for it.
    field->back() = '\0';
}

// The length of text's first `limit` bytes or fewer, cut before a partial UTF-8 character.
qsizetype Utf8Prefix(QByteArrayView text, qsizetype limit)
{
    if (text.size() <= limit)
        return text.size();
    // text[end] is the first byte left out. For "aé" (61 C3 A9) and a limit of 2 it is A9, a
    // continuation byte, so end drops to 1 and only "a" is kept.
    qsizetype end = limit;
    // Back off continuation bytes so the cut falls before the character they belong to.
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

} // namespace

QByteArray GraphicStruct::Text(const TextField& field)
{
    const auto end = std::find(field.begin(), field.end(), '\0');
    return QByteArray(field.data(), end - field.begin());
}

void GraphicStruct::SetText(TextField& field, QByteArrayView text)
{
    const auto length = std::size_t(Utf8Prefix(text, qsizetype(kTextSize - 1)));
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (length > 0)
        std::memcpy(field.data(), text.data(), length);
    // Clearing the rest matters because operator== and Serialise take in all 512 bytes, not just
    // the text.
    std::fill(field.begin() + std::ptrdiff_t(length), field.end(), '\0');
}

QByteArray GraphicStruct::GraphicName() const
{
    return Text(names);
}

QByteArray GraphicStruct::GraphicFile() const
{
    const auto nameEnd = std::find(names.begin(), names.end(), '\0');
    if (nameEnd == names.end())
        return {};
    const auto fileEnd = std::find(nameEnd + 1, names.end(), '\0');
    return QByteArray(&*(nameEnd + 1), fileEnd - (nameEnd + 1));
}

GraphicStruct::NamesFit GraphicStruct::SetNames(QByteArrayView name, QByteArrayView file)
{
    // Two terminators and at least one byte to spare.
    const qsizetype room = qsizetype(kTextSize) - 3;
    // Tested before anything is written, so a refusal leaves names as it was.
    if (file.contains('\0') || file.size() > room)
        return NamesFit::kRefused;
    NamesFit fit = NamesFit::kWhole;
    if (const qsizetype end = name.indexOf('\0'); end >= 0) {
        name = name.first(end);
        fit = NamesFit::kNameShortened;
    }
    // The room is 509 bytes: a file of 500 leaves 9 for the name, and with both terminators the
    // field uses 511.
    if (name.size() > room - file.size()) {
        name = name.first(Utf8Prefix(name, room - file.size()));
        fit = NamesFit::kNameShortened;
    }
    // The zeros left between and after the two copies are their terminators.
    names.fill('\0');
    if (!name.isEmpty())
        std::memcpy(names.data(), name.data(), std::size_t(name.size()));
    if (!file.isEmpty())
        std::memcpy(names.data() + name.size() + 1, file.data(), std::size_t(file.size()));
    return fit;
}

void GraphicStruct::Serialise(std::span<uint8_t, kStoredSize> block) const
{
    ByteSink out(block);
    out.Bytes(Bytes(names));
    out.LE16(category);
    out.LE16(polyColorBits);
    out.LE16(monoColorBits);
    out.U8(orientFlag);
    // Written as zero whatever padding1 holds; it brings refType to offset 520.
    out.U8(0);
    out.LE16(refType);
    out.U8(userGraphicFlag);
    out.Bytes(Bytes(originalPath));
    out.Bytes(Bytes(siteUUID));
    out.U8(0);
    // Low half first, which makes the four bytes one little-endian number: 0x12345678 is stored as
    // 78 56 34 12.
    out.LE16(uint16_t(graphicCrc & 0xFFFF));
    out.LE16(uint16_t(graphicCrc >> 16));
    out.Bytes(Bytes(resourcePath));
}

QByteArray GraphicStruct::Serialised() const
{
    QByteArray bytes(kStoredSize, '\0');
    Serialise(std::span<uint8_t, kStoredSize>(reinterpret_cast<uint8_t*>(bytes.data()), kStoredSize));
    return bytes;
}

std::optional<GraphicStruct> GraphicStruct::Deserialise(std::span<const uint8_t> block)
{
    if (block.size() != kStoredSize)
        return std::nullopt;
    ByteCursor in(block);
    GraphicStruct record;
    GetText(in, &record.names);
    in.LE16(&record.category);
    in.LE16(&record.polyColorBits);
    in.LE16(&record.monoColorBits);
    in.U8(&record.orientFlag);
    in.Skip(1);
    in.LE16(&record.refType);
    in.U8(&record.userGraphicFlag);
    GetText(in, &record.originalPath);
    GetText(in, &record.siteUUID);
    in.Skip(1);
    uint16_t low = 0;
    uint16_t high = 0;
    in.LE16(&low);
    in.LE16(&high);
    // Widened before the shift, since a uint16_t would be promoted to a signed int, which a high
    // half from 0x8000 up would overflow.
    record.graphicCrc = uint32_t(high) << 16 | low;
    GetText(in, &record.resourcePath);
    return record;
}

std::optional<GraphicStruct> GraphicStruct::Deserialise(const QByteArray& bytes)
{
    // The span only views the bytes; the record gets copies and does not depend on them
    // afterwards.
    return Deserialise(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}
