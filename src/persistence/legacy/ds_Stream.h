#pragma once

#include <array>
#include <cstdint>

#include <QByteArray>

#include "engine/catalogues/RGBColor.h"
#include "engine/core/APoint.h"
#include "engine/core/Placement.h"
#include "engine/effects/SGradientData.h"
#include "foundation/ds_InStream.h"
#include "foundation/ds_OutStream.h"
#include "model/LabelSpecFormat.h"
#include "model/Unrectangle.h"

// The fixed records of a legacy binary document, without padding, and their stream operators: a reader
// per record that fills it from the stream, and a writer that produces the same bytes. A reader never
// reads past its record's own bytes; a stream that runs out leaves the remaining fields 0.

// A name counted in 16-bit units: the length byte, then twice as many bytes holding 8-bit characters
// up to a NUL. The bytes are read only when they fit the buffer; otherwise only the length byte is
// taken.
class MWName
{
public:
    static constexpr std::size_t kNameBufferSize = 64;

    explicit MWName(std::size_t bufferSize = kNameBufferSize) : mBufferSize(bufferSize) {}
    // A name to write: the text, its NUL and a pad byte when needed.
    static MWName FromText(const QByteArray& text);

    void read(ds_InStream& stream);
    void write(ds_OutStream& stream) const;

    [[nodiscard]] uint8_t Length() const { return mLength; }
    // The characters up to the first NUL.
    [[nodiscard]] QByteArray Text() const;

private:
    std::size_t mBufferSize;
    uint8_t mLength = 0;
    QByteArray mBytes;
};

// A graphic's name and, after its NUL, optionally 0x01, a length byte and the path of its library,
// all inside the counted bytes.
class MWGraphicName
{
public:
    static constexpr std::size_t kGraphicNameBufferSize = 512;

    static MWGraphicName FromText(const QByteArray& name, const QByteArray& libraryPath = QByteArray());

    // Reads the name and takes the library path apart; a path that is present but empty or blank is
    // reported and read as empty.
    void read(ds_InStream& stream);
    void write(ds_OutStream& stream) const;

    [[nodiscard]] const QByteArray& Name() const { return mName; }
    [[nodiscard]] const QByteArray& LibraryPath() const { return mLibraryPath; }

private:
    QByteArray mName;
    QByteArray mLibraryPath;
};

struct V3DocumentHeader
{
    uint8_t documentVersion = 0;
    uint8_t printingFlagsLow = 0;
    uint16_t unused = 0;
    uint16_t hasRgbFormat = 0; // non-zero: a DocumentRgbFormat follows the document record
};
using SignDocumentFormat = V3DocumentHeader;
using PostcardDocumentFormat = V3DocumentHeader;
using PhotoCardDocumentFormat = V3DocumentHeader;

struct GreetingDocumentFormat
{
    V3DocumentHeader header;
    uint8_t cardType = 0;
    uint8_t unused = 0;
};

struct DocumentRgbFormat
{
    static constexpr uint8_t kValidMarker = 0xFF;

    uint8_t marker = 0;
    uint8_t printingFlagsHigh = 0;
    uint8_t unused1 = 0;
    uint8_t unused2 = 0;
};

struct V1FaceFormat
{
    uint8_t facePresent = 0;
};

struct V5LayoutFormat
{
    uint16_t siteRecordVersion = 0;
    uint16_t siteCount = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

struct V4SiteFormatHeader
{
    uint16_t flags = 0;
    uint16_t unused = 0;
    Placement placement;
};

struct V4BasicShapeSiteFormat
{
    uint8_t unused1 = 0;
    uint8_t unused2 = 0;
    uint16_t modifiers = 0;
    uint16_t effectId = 0;
    uint8_t shapeId = 0;
    uint8_t unused3 = 0;
    std::array<uint8_t, 23> colors{};
    std::array<uint8_t, 23> monoColors{};
    uint8_t alignment = 0;
};

struct V4MessageSiteFormat
{
    uint16_t textLength = 0;
    uint16_t pointSize = 0; // twentieths of a point
    uint16_t unused1 = 0;
    uint16_t modifiers = 0;
    uint16_t effectId = 0;
    uint8_t shapeId = 0;
    uint8_t unused2 = 0;
    std::array<uint8_t, 23> colors{};
    std::array<uint8_t, 23> monoColors{};
    uint8_t alignment = 0;
};

struct V6GraphicSiteFormat
{
    uint8_t category = 0;
    uint8_t shapeId = 0;
    uint16_t modifiers = 0;
    uint16_t effectId = 0; // a group record: its member count
    uint16_t graphicColor = 0;
    uint16_t graphicMonoColor = 0;
    std::array<uint8_t, 17> colors{};
    std::array<uint8_t, 17> monoColors{};
    uint8_t alignment = 0;
};

// The gradient record has the layout of the in-memory gradient.
using v7GradientFormat = SGradientData;

// Records the document readers do not use: the container's header and directory entries, and a
// counted data block.
struct ResourceFileFormat
{
    uint16_t magic = 0;
    uint16_t version = 0;
    uint16_t count = 0;
};

struct V3ResourceHeader
{
    uint32_t dataOffset = 0;
    uint16_t first = 0;
    uint16_t second = 0;
    uint16_t third = 0;
    uint8_t flags = 0;
    uint8_t nameLength = 0;
};

struct V4ResourceHeader
{
    uint32_t dataOffset = 0;
    uint16_t first = 0;
    uint16_t second = 0;
    uint16_t third = 0;
    uint32_t taggedDataOffset = 0;
    uint8_t flags = 0;
    uint8_t nameLength = 0;
};

namespace ds_Stream {

// A data block: an i32 size (-1: no data) and that many bytes. The bytes consumed are 4 + n, or 4;
// a size beyond the bytes left fails the stream and gives no data.
std::size_t ReadData(ds_InStream& stream, QByteArray& data);
void WriteData(ds_OutStream& stream, const QByteArray* data);

} // namespace ds_Stream

ds_InStream& operator>>(ds_InStream& stream, APoint& point);
ds_InStream& operator>>(ds_InStream& stream, RGBColor& color);
ds_InStream& operator>>(ds_InStream& stream, Unrectangle& rect);
ds_InStream& operator>>(ds_InStream& stream, Placement& placement);
ds_InStream& operator>>(ds_InStream& stream, V3DocumentHeader& header);
ds_InStream& operator>>(ds_InStream& stream, GreetingDocumentFormat& format);
ds_InStream& operator>>(ds_InStream& stream, DocumentRgbFormat& format);
ds_InStream& operator>>(ds_InStream& stream, V1FaceFormat& format);
ds_InStream& operator>>(ds_InStream& stream, V5LayoutFormat& format);
// The stream form holds the first ten fields (82 bytes); the print offsets and the highest record
// number stay 0.
ds_InStream& operator>>(ds_InStream& stream, LabelSpecFormat& spec);
ds_InStream& operator>>(ds_InStream& stream, V4SiteFormatHeader& header);
ds_InStream& operator>>(ds_InStream& stream, V4BasicShapeSiteFormat& format);
ds_InStream& operator>>(ds_InStream& stream, V4MessageSiteFormat& format);
ds_InStream& operator>>(ds_InStream& stream, V6GraphicSiteFormat& format);
ds_InStream& operator>>(ds_InStream& stream, v7GradientFormat& format);
ds_InStream& operator>>(ds_InStream& stream, ResourceFileFormat& format);
ds_InStream& operator>>(ds_InStream& stream, V3ResourceHeader& header);
ds_InStream& operator>>(ds_InStream& stream, V4ResourceHeader& header);

ds_OutStream& operator<<(ds_OutStream& stream, const APoint& point);
ds_OutStream& operator<<(ds_OutStream& stream, const RGBColor& color);
ds_OutStream& operator<<(ds_OutStream& stream, const Unrectangle& rect);
ds_OutStream& operator<<(ds_OutStream& stream, const Placement& placement);
ds_OutStream& operator<<(ds_OutStream& stream, const V3DocumentHeader& header);
ds_OutStream& operator<<(ds_OutStream& stream, const GreetingDocumentFormat& format);
ds_OutStream& operator<<(ds_OutStream& stream, const DocumentRgbFormat& format);
ds_OutStream& operator<<(ds_OutStream& stream, const V1FaceFormat& format);
ds_OutStream& operator<<(ds_OutStream& stream, const V5LayoutFormat& format);
ds_OutStream& operator<<(ds_OutStream& stream, const LabelSpecFormat& spec);
ds_OutStream& operator<<(ds_OutStream& stream, const V4SiteFormatHeader& header);
ds_OutStream& operator<<(ds_OutStream& stream, const V4BasicShapeSiteFormat& format);
ds_OutStream& operator<<(ds_OutStream& stream, const V4MessageSiteFormat& format);
ds_OutStream& operator<<(ds_OutStream& stream, const V6GraphicSiteFormat& format);
ds_OutStream& operator<<(ds_OutStream& stream, const v7GradientFormat& format);
ds_OutStream& operator<<(ds_OutStream& stream, const ResourceFileFormat& format);
ds_OutStream& operator<<(ds_OutStream& stream, const V3ResourceHeader& header);
ds_OutStream& operator<<(ds_OutStream& stream, const V4ResourceHeader& header);
