#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <QByteArray>
#include <QByteArrayView>

// The graphic record of graphic, basic-shape, fill and photo-frame sites. Its stored form is 2064
// bytes, little-endian, at the offsets of the fields below. Text fields hold UTF-8, NUL-terminated
// inside their 512 bytes.
struct GraphicStruct
{
    static constexpr std::size_t kStoredSize = 2064;
    static constexpr std::size_t kTextSize = 512;
    using TextField = std::array<char, kTextSize>;

    // Graphic category (type) ids.
    static constexpr uint16_t kDapCategory = 200;
    static constexpr uint16_t kPDFCategory = 245;
    static constexpr uint16_t kGroupCategory = 254;

    // Colour bits (polyColorBits, monoColorBits); the low 11 bits select the colour set.
    static constexpr uint16_t kColorSelectorMask = 0x07FF;
    static constexpr uint16_t kUsePresetColor = 0x0800;
    static constexpr uint16_t kRecordPreset = 0x1000;
    static constexpr uint16_t kInvert = 0x2000;
    static constexpr uint16_t kLighten = 0x4000;
    static constexpr uint16_t kMapThroughTable = 0x8000;

    // Graphic name and graphic file, back to back, each NUL-terminated.
    TextField names{};
    uint16_t category = 0;
    uint16_t polyColorBits = 0;
    uint16_t monoColorBits = 0;
    uint8_t orientFlag = 0;
    uint8_t padding1 = 0;
    uint16_t refType = 0;
    uint8_t userGraphicFlag = 0;
    TextField originalPath{};
    TextField siteUUID{};
    uint8_t padding2 = 0;
    uint32_t graphicCrc = 0;
    TextField resourcePath{};

    QByteArray GraphicName() const;
    QByteArray GraphicFile() const;

    enum class NamesFit
    {
        kWhole,
        kNameShortened,
        kRefused,
    };
    // Stores the pair, both texts with their terminators in fewer than 512 bytes. The file reference is
    // kept whole whenever it fits: the name is cut at a terminator it holds and shortened on a UTF-8
    // character boundary to the room the file leaves. A file reference that holds a terminator or does
    // not fit on its own is refused and leaves the field alone. Neither text may view the field itself.
    [[nodiscard]] NamesFit SetNames(QByteArrayView name, QByteArrayView file);

    // The text up to its terminator.
    static QByteArray Text(const TextField& field);
    // Stores the text cut to 511 bytes on a UTF-8 character boundary, terminated, rest zeroed.
    static void SetText(TextField& field, QByteArrayView text);

    void Serialise(std::span<uint8_t, kStoredSize> out) const;
    [[nodiscard]] QByteArray Serialised() const;
    // Reads a stored record; none unless the bytes are exactly one record long. Every text field is
    // terminated within its slot whatever the bytes held; padding reads as zero.
    [[nodiscard]] static std::optional<GraphicStruct> Deserialise(std::span<const uint8_t> in);
    [[nodiscard]] static std::optional<GraphicStruct> Deserialise(const QByteArray& in);

    friend bool operator==(const GraphicStruct&, const GraphicStruct&) = default;
};

static_assert(sizeof(GraphicStruct) == GraphicStruct::kStoredSize);
static_assert(offsetof(GraphicStruct, category) == 512 && offsetof(GraphicStruct, polyColorBits) == 514 &&
              offsetof(GraphicStruct, monoColorBits) == 516 && offsetof(GraphicStruct, orientFlag) == 518 &&
              offsetof(GraphicStruct, refType) == 520 && offsetof(GraphicStruct, userGraphicFlag) == 522 &&
              offsetof(GraphicStruct, originalPath) == 523 && offsetof(GraphicStruct, siteUUID) == 1035 &&
              offsetof(GraphicStruct, graphicCrc) == 1548 && offsetof(GraphicStruct, resourcePath) == 1552);
