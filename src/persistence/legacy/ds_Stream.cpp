/*
 * Moves legacy records between a byte stream and plain structs, one field at a time, so the stored
 * layout follows the order of the calls and not the memory layout of the structs. Each reading
 * operator has a writing twin for the same record, and both must list the same fields in the same
 * order. Take and Put choose by field type between integers and raw byte arrays, and nested
 * records go through their own operators. Name records and sized data blocks have variable length
 * and are handled by separate functions. The operators return the stream without testing whether a
 * read succeeded.
 */
#include "persistence/legacy/ds_Stream.h"

#include "foundation/CReportError.h"

namespace {

constexpr char kBasicShapesLibrary[] = ":basic shapes.gfx";
// Both lengths are counted by hand from the text above and must change with it: 13 characters of
// name plus 4 of suffix make 17.
constexpr qsizetype kBasicShapesLibraryLength = 17;
constexpr qsizetype kBasicShapesLibraryKept = 13; // without ".gfx"
// Stands between the name's NUL and the length byte of the path, and tells a path from mere
// padding.
constexpr uint8_t kLibraryPathMarker = 0x01;

// The type of the field decides how many bytes are read, so changing a field's type in a struct
// changes the file layout.
template <class T> void Take(ds_InStream& stream, T& value)
{
    stream.ReadInt(value);
}

// Chosen for byte arrays by overload resolution. Reads exactly N bytes with no count in front.
template <std::size_t N> void Take(ds_InStream& stream, std::array<uint8_t, N>& bytes)
{
    stream.Read(bytes.data(), N);
}

// The width written comes from the deduced type T, so fields are passed as they are, without
// arithmetic that would promote them to int.
template <class T> void Put(ds_OutStream& stream, T value)
{
    stream.WriteInt(value);
}

// Writes all N bytes and no count, matching the array form of Take.
template <std::size_t N> void Put(ds_OutStream& stream, const std::array<uint8_t, N>& bytes)
{
    stream.Write(QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(N)));
}

// Bytes without a NUL are returned whole, which covers a name that fills its record.
QByteArray UpToNul(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// The counted bytes of a name record: the length byte, then the bytes padded to 16-bit units.
void WriteCounted(ds_OutStream& stream, QByteArray bytes)
{
    if (bytes.size() % 2 != 0)
        bytes.append('\0');
    // The count is in 16-bit units and has one byte, so a record can hold at most 255 units, or
    // 510 bytes.
    stream.Put(uint8_t(bytes.size() / 2));
    stream.Write(bytes);
}

} // namespace

// The NUL is added first and the pad after it: "Hank" takes 5 bytes, padded to 6, giving a length
// of 3. "Hello" takes 6 without a pad, also 3. An empty text still has a length of 1.
MWName MWName::FromText(const QByteArray& text)
{
    MWName name;
    name.mBytes = text + '\0';
    if (name.mBytes.size() % 2 != 0)
        name.mBytes.append('\0');
    name.mLength = uint8_t(name.mBytes.size() / 2);
    return name;
}

void MWName::read(ds_InStream& stream)
{
    mBytes.clear();
    mLength = stream.Get();
    const std::size_t size = std::size_t(mLength) * 2;
    // A length of zero or one beyond the buffer leaves the text empty while mLength keeps the
    // value read. No bytes after the length byte are consumed in that case.
    if (size == 0 || size > mBufferSize)
        return;
    mBytes = QByteArray(qsizetype(size), '\0');
    stream.Read(mBytes.data(), size);
}

// Relies on mLength being half the size of mBytes, as FromText sets it up.
void MWName::write(ds_OutStream& stream) const
{
    stream.Put(mLength);
    stream.Write(mBytes);
}

// Cuts off the NUL and the pad byte that belong to the stored form.
QByteArray MWName::Text() const
{
    return UpToNul(mBytes);
}

// Pass a null path for a name without a library. An empty path that is not null is still written,
// with its marker and a length of 0.
MWGraphicName MWGraphicName::FromText(const QByteArray& name, const QByteArray& libraryPath)
{
    MWGraphicName graphicName;
    graphicName.mName = name;
    graphicName.mLibraryPath = libraryPath;
    return graphicName;
}

// The counted bytes hold the name, a NUL and optionally a marker, a path length and the path.
// "Star" with the path "Art" takes 4 + 1 + 1 + 1 + 3 = 10 bytes, so the count is 5. All counted
// bytes are consumed whatever they contain, which leaves the stream at the next field.
void MWGraphicName::read(ds_InStream& stream)
{
    mName.clear();
    mLibraryPath.clear();
    const qsizetype size = qsizetype(stream.Get()) * 2;
    QByteArray bytes(size, '\0');
    stream.Read(bytes.data(), std::size_t(size));
    const qsizetype nul = bytes.indexOf('\0');
    mName = nul < 0 ? bytes : bytes.left(nul);
    // A path needs the marker and its length byte inside the counted bytes after the name's NUL.
    if (nul < 0 || nul >= size - 2 || uint8_t(bytes.at(nul + 1)) != kLibraryPathMarker)
        return;
    // Marker at nul + 1, length at nul + 2, path from nul + 3. In "Star" the NUL is at 4, so the
    // path starts at 7, and with a size of 10 at most 3 bytes are taken.
    const qsizetype start = nul + 3;
    const qsizetype declared = uint8_t(bytes.at(nul + 2));
    // The path stays inside the counted bytes, whatever its length byte claims.
    QByteArray path = UpToNul(bytes.mid(start, qMin(declared, size - start)));
    // The comparison ignores case, and the path keeps its own case when the suffix is cut off. It
    // runs before trailing spaces are removed, so the length must match without them.
    if (path.size() == kBasicShapesLibraryLength &&
        path.compare(kBasicShapesLibrary, Qt::CaseInsensitive) == 0)
        path.truncate(kBasicShapesLibraryKept);
    while (!path.isEmpty() && path.back() == ' ')
        path.chop(1);
    // A marker with no usable path is reported, but the name remains valid and reading goes on.
    if (path.isEmpty())
        CReportError::ReportError(__FILE__, __LINE__);
    mLibraryPath = path;
}

void MWGraphicName::write(ds_OutStream& stream) const
{
    QByteArray bytes = mName + '\0';
    // Tests for null and not for empty, so a name that was read without a path is written back
    // without a marker.
    if (!mLibraryPath.isNull()) {
        bytes.append(char(kLibraryPathMarker));
        // The length has one byte, so a path must not exceed 255 bytes. A pad byte added later
        // lies outside this length and does not become part of the path.
        bytes.append(char(uint8_t(mLibraryPath.size())));
        bytes.append(mLibraryPath);
    }
    WriteCounted(stream, bytes);
}

namespace ds_Stream {

// Reads a block with a 4-byte signed size in front. The result is the number of bytes the block
// accounts for, size field included: a block of 10 bytes gives 14.
std::size_t ReadData(ds_InStream& stream, QByteArray& data)
{
    data.clear();
    int32_t size = 0;
    stream.ReadInt(size);
    // A size of -1 stands for no data, which leaves the array null; a size of 0 gives an array
    // that is empty but not null.
    if (size == -1)
        return 4;
    // Checked before the buffer is made, so a damaged size cannot ask for more memory than the
    // stream has data.
    if (size < -1 || std::size_t(size) > stream.Remaining()) {
        // Past what the stream holds: the rest is read as missing.
        QByteArray rest(qsizetype(stream.Remaining()) + 1, '\0');
        // Asks for one byte more than is left, so this read must run past the end: with 10 bytes
        // remaining it asks for 11.
        stream.Read(rest.data(), std::size_t(rest.size()));
        return 4;
    }
    data = QByteArray(size, '\0');
    stream.Read(data.data(), std::size_t(size));
    return 4 + std::size_t(size);
}

// A null pointer writes the size -1 and nothing else, while an empty array writes 0. The reader
// keeps the two apart.
void WriteData(ds_OutStream& stream, const QByteArray* data)
{
    if (!data) {
        stream.WriteInt(int32_t(-1));
        return;
    }
    stream.WriteInt(int32_t(data->size()));
    stream.Write(*data);
}

} // namespace ds_Stream

ds_InStream& operator>>(ds_InStream& stream, APoint& point)
{
    Take(stream, point.x);
    Take(stream, point.y);
    return stream;
}

ds_InStream& operator>>(ds_InStream& stream, RGBColor& color)
{
    Take(stream, color.red);
    Take(stream, color.green);
    Take(stream, color.blue);
    return stream;
}

// Left comes before top and right before bottom. SSiteParser reads the crop of a site this way.
ds_InStream& operator>>(ds_InStream& stream, Unrectangle& rect)
{
    Take(stream, rect.left);
    Take(stream, rect.top);
    Take(stream, rect.right);
    Take(stream, rect.bottom);
    return stream;
}

// The pivot is nested between the breadth and the baseline angle and takes two coordinates there.
ds_InStream& operator>>(ds_InStream& stream, Placement& placement)
{
    Take(stream, placement.length);
    Take(stream, placement.breadth);
    stream >> placement.pivot;
    Take(stream, placement.baselineAngle);
    Take(stream, placement.skew);
    Take(stream, placement.xStretch);
    Take(stream, placement.type);
    Take(stream, placement.lengthFraction);
    return stream;
}

ds_InStream& operator>>(ds_InStream& stream, V3DocumentHeader& header)
{
    Take(stream, header.documentVersion);
    Take(stream, header.printingFlagsLow);
    Take(stream, header.unused);
    Take(stream, header.hasRgbFormat);
    return stream;
}

// Starts with the common document header, so its first fields can also be read as a
// V3DocumentHeader.
ds_InStream& operator>>(ds_InStream& stream, GreetingDocumentFormat& format)
{
    stream >> format.header;
    Take(stream, format.cardType);
    Take(stream, format.unused);
    return stream;
}

ds_InStream& operator>>(ds_InStream& stream, DocumentRgbFormat& format)
{
    Take(stream, format.marker);
    Take(stream, format.printingFlagsHigh);
    Take(stream, format.unused1);
    Take(stream, format.unused2);
    return stream;
}

ds_InStream& operator>>(ds_InStream& stream, V1FaceFormat& format)
{
    Take(stream, format.facePresent);
    return stream;
}

ds_InStream& operator>>(ds_InStream& stream, V5LayoutFormat& format)
{
    Take(stream, format.siteRecordVersion);
    Take(stream, format.siteCount);
    Take(stream, format.width);
    Take(stream, format.height);
    return stream;
}

// The name has a fixed size in the stream, with no count. The reset drops what the struct held
// before.
ds_InStream& operator>>(ds_InStream& stream, LabelSpecFormat& spec)
{
    spec = LabelSpecFormat();
    Take(stream, spec.formatCat);
    stream.Read(spec.formatName, sizeof spec.formatName);
    // A name that fills the whole array would have no end, so the last byte is forced to NUL at
    // the cost of one character.
    spec.formatName[sizeof spec.formatName - 1] = '\0';
    Take(stream, spec.numberAcross);
    Take(stream, spec.numberDown);
    Take(stream, spec.topMargin);
    Take(stream, spec.bottomMargin);
    Take(stream, spec.leftMargin);
    Take(stream, spec.rightMargin);
    Take(stream, spec.horizPitch);
    Take(stream, spec.vertPitch);
    return stream;
}

// The part shared by site records of every kind. The flags come first because they carry the kind
// that decides how the rest is read.
ds_InStream& operator>>(ds_InStream& stream, V4SiteFormatHeader& header)
{
    Take(stream, header.flags);
    Take(stream, header.unused);
    stream >> header.placement;
    return stream;
}

// The unused fields must be read as well, as they take up room in the record. The alignment comes
// after both colour arrays.
ds_InStream& operator>>(ds_InStream& stream, V4BasicShapeSiteFormat& format)
{
    Take(stream, format.unused1);
    Take(stream, format.unused2);
    Take(stream, format.modifiers);
    Take(stream, format.effectId);
    Take(stream, format.shapeId);
    Take(stream, format.unused3);
    Take(stream, format.colors);
    Take(stream, format.monoColors);
    Take(stream, format.alignment);
    return stream;
}

// Differs from the basic-shape record in its first fields: the text length and the point size come
// before the modifiers. The characters themselves are not included.
ds_InStream& operator>>(ds_InStream& stream, V4MessageSiteFormat& format)
{
    Take(stream, format.textLength);
    Take(stream, format.pointSize);
    Take(stream, format.unused1);
    Take(stream, format.modifiers);
    Take(stream, format.effectId);
    Take(stream, format.shapeId);
    Take(stream, format.unused2);
    Take(stream, format.colors);
    Take(stream, format.monoColors);
    Take(stream, format.alignment);
    return stream;
}

// The shape id comes before the modifiers here, whereas the V4 records have it after the effect. A
// group record uses the same layout, with its member count in effectId.
ds_InStream& operator>>(ds_InStream& stream, V6GraphicSiteFormat& format)
{
    Take(stream, format.category);
    Take(stream, format.shapeId);
    Take(stream, format.modifiers);
    Take(stream, format.effectId);
    Take(stream, format.graphicColor);
    Take(stream, format.graphicMonoColor);
    Take(stream, format.colors);
    Take(stream, format.monoColors);
    Take(stream, format.alignment);
    return stream;
}

// Three colours in a row, each read as red, green and blue, sit between the style and the outline
// width.
ds_InStream& operator>>(ds_InStream& stream, v7GradientFormat& format)
{
    Take(stream, format.style);
    stream >> format.color1 >> format.color2 >> format.outlineColor;
    Take(stream, format.outlineWidth);
    Take(stream, format.angle);
    Take(stream, format.centerX);
    Take(stream, format.centerY);
    return stream;
}

// Only loads the three values; whether the magic and the version are acceptable is left to the
// caller.
ds_InStream& operator>>(ds_InStream& stream, ResourceFileFormat& format)
{
    Take(stream, format.magic);
    Take(stream, format.version);
    Take(stream, format.count);
    return stream;
}

// The name length ends the header; the bytes of the name are not read here.
ds_InStream& operator>>(ds_InStream& stream, V3ResourceHeader& header)
{
    Take(stream, header.dataOffset);
    Take(stream, header.first);
    Take(stream, header.second);
    Take(stream, header.third);
    Take(stream, header.flags);
    Take(stream, header.nameLength);
    return stream;
}

// The tagged data offset is inserted before the flags and not added at the end, so a V3 header
// cannot be read as a shortened V4 one.
ds_InStream& operator>>(ds_InStream& stream, V4ResourceHeader& header)
{
    Take(stream, header.dataOffset);
    Take(stream, header.first);
    Take(stream, header.second);
    Take(stream, header.third);
    Take(stream, header.taggedDataOffset);
    Take(stream, header.flags);
    Take(stream, header.nameLength);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const APoint& point)
{
    Put(stream, point.x);
    Put(stream, point.y);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const RGBColor& color)
{
    Put(stream, color.red);
    Put(stream, color.green);
    Put(stream, color.blue);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const Unrectangle& rect)
{
    Put(stream, rect.left);
    Put(stream, rect.top);
    Put(stream, rect.right);
    Put(stream, rect.bottom);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const Placement& placement)
{
    Put(stream, placement.length);
    Put(stream, placement.breadth);
    stream << placement.pivot;
    Put(stream, placement.baselineAngle);
    Put(stream, placement.skew);
    Put(stream, placement.xStretch);
    Put(stream, placement.type);
    Put(stream, placement.lengthFraction);
    return stream;
}

// The unused field is written too, which keeps the fields after it at their places.
ds_OutStream& operator<<(ds_OutStream& stream, const V3DocumentHeader& header)
{
    Put(stream, header.documentVersion);
    Put(stream, header.printingFlagsLow);
    Put(stream, header.unused);
    Put(stream, header.hasRgbFormat);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const GreetingDocumentFormat& format)
{
    stream << format.header;
    Put(stream, format.cardType);
    Put(stream, format.unused);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const DocumentRgbFormat& format)
{
    Put(stream, format.marker);
    Put(stream, format.printingFlagsHigh);
    Put(stream, format.unused1);
    Put(stream, format.unused2);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const V1FaceFormat& format)
{
    Put(stream, format.facePresent);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const V5LayoutFormat& format)
{
    Put(stream, format.siteRecordVersion);
    Put(stream, format.siteCount);
    Put(stream, format.width);
    Put(stream, format.height);
    return stream;
}

// Writes the whole name array, bytes after the NUL included, because the reader expects the full
// fixed size.
ds_OutStream& operator<<(ds_OutStream& stream, const LabelSpecFormat& spec)
{
    Put(stream, spec.formatCat);
    stream.Write(QByteArrayView(spec.formatName, qsizetype(sizeof spec.formatName)));
    Put(stream, spec.numberAcross);
    Put(stream, spec.numberDown);
    Put(stream, spec.topMargin);
    Put(stream, spec.bottomMargin);
    Put(stream, spec.leftMargin);
    Put(stream, spec.rightMargin);
    Put(stream, spec.horizPitch);
    Put(stream, spec.vertPitch);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const V4SiteFormatHeader& header)
{
    Put(stream, header.flags);
    Put(stream, header.unused);
    stream << header.placement;
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const V4BasicShapeSiteFormat& format)
{
    Put(stream, format.unused1);
    Put(stream, format.unused2);
    Put(stream, format.modifiers);
    Put(stream, format.effectId);
    Put(stream, format.shapeId);
    Put(stream, format.unused3);
    Put(stream, format.colors);
    Put(stream, format.monoColors);
    Put(stream, format.alignment);
    return stream;
}

// The text length must agree with the characters written elsewhere, since a reader works out the
// size of the text from it.
ds_OutStream& operator<<(ds_OutStream& stream, const V4MessageSiteFormat& format)
{
    Put(stream, format.textLength);
    Put(stream, format.pointSize);
    Put(stream, format.unused1);
    Put(stream, format.modifiers);
    Put(stream, format.effectId);
    Put(stream, format.shapeId);
    Put(stream, format.unused2);
    Put(stream, format.colors);
    Put(stream, format.monoColors);
    Put(stream, format.alignment);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const V6GraphicSiteFormat& format)
{
    Put(stream, format.category);
    Put(stream, format.shapeId);
    Put(stream, format.modifiers);
    Put(stream, format.effectId);
    Put(stream, format.graphicColor);
    Put(stream, format.graphicMonoColor);
    Put(stream, format.colors);
    Put(stream, format.monoColors);
    Put(stream, format.alignment);
    return stream;
}

// The chained colours are written from left to right, in the order the reader takes them.
ds_OutStream& operator<<(ds_OutStream& stream, const v7GradientFormat& format)
{
    Put(stream, format.style);
    stream << format.color1 << format.color2 << format.outlineColor;
    Put(stream, format.outlineWidth);
    Put(stream, format.angle);
    Put(stream, format.centerX);
    Put(stream, format.centerY);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const ResourceFileFormat& format)
{
    Put(stream, format.magic);
    Put(stream, format.version);
    Put(stream, format.count);
    return stream;
}

ds_OutStream& operator<<(ds_OutStream& stream, const V3ResourceHeader& header)
{
    Put(stream, header.dataOffset);
    Put(stream, header.first);
    Put(stream, header.second);
    Put(stream, header.third);
    Put(stream, header.flags);
    Put(stream, header.nameLength);
    return stream;
}

// Writes the offsets as given, so they have to be worked out before the header is written.
ds_OutStream& operator<<(ds_OutStream& stream, const V4ResourceHeader& header)
{
    Put(stream, header.dataOffset);
    Put(stream, header.first);
    Put(stream, header.second);
    Put(stream, header.third);
    Put(stream, header.taggedDataOffset);
    Put(stream, header.flags);
    Put(stream, header.nameLength);
    return stream;
}
