/*
 * Builds byte images of legacy containers, documents and sites, so that tests can feed the readers
 * known input. The container function computes its offsets in advance and returns the finished
 * image, whereas the site and document writers append to a stream in call order. Site records are
 * collected first, and a face then embeds their bytes behind a layout that carries their version.
 * The version decides which fields appear and whether some are written as decimal text or binary.
 * Counts of sites and group members are written as given, so the caller must match them to the
 * records it adds.
 */
#include "LegacyWriter.h"

#include <bit>

namespace legacy {

namespace {

constexpr uint16_t kMagic = 3568;

// The directory stores name lengths in words, so an odd name gets a zero byte: "One.wsn" takes 8
// bytes, stored as 4.
QByteArray NameField(const QByteArray& name)
{
    QByteArray field = name;
    if (field.size() % 2 != 0)
        field.append('\0');
    return field;
}

} // namespace

// Data offsets count from the start of the file, and the blocks lie behind the whole directory.
// The directory's size is therefore summed first, then entries and blocks are filled side by side
// and joined at the end.
QByteArray Container(uint16_t version, const std::vector<Resource>& resources)
{
    const bool tagged = version >= 4;
    const uint32_t entryFixed = tagged ? 16 : 12;
    // Starts at 6 for the magic number, version and count. One entry named "One.wsn" in version 4
    // adds 16 + 8, so its block starts at 30.
    uint32_t position = 6;
    for (const Resource& resource : resources)
        position += entryFixed + uint32_t(NameField(resource.name).size());

    ds_OutStream directory;
    ds_OutStream blocks;
    for (const Resource& resource : resources) {
        const uint32_t dataOffset = position + uint32_t(blocks.Size());
        QByteArray data = resource.data;
        if (data.size() % 2 != 0)
            data.append('\0');
        blocks.WriteInt(uint16_t(data.size() / 2));
        blocks.Write(data);
        uint32_t taggedOffset = 0;
        if (tagged && !resource.tagged.empty()) {
            // Relative to the first data byte after the block's word count, not to the file: nine
            // bytes of data, padded to ten, give 10. It stays 0 when no items are written.
            taggedOffset = uint32_t(data.size());
            blocks.WriteInt(uint32_t(resource.tagged.size()));
            for (const TaggedItem& item : resource.tagged) {
                blocks.WriteInt(item.tag);
                blocks.WriteInt(item.parameter);
                // Size -1 marks an item without data, which differs from an empty one of size 0.
                blocks.WriteInt(int32_t(item.bytes ? item.bytes->size() : -1));
                if (item.bytes)
                    blocks.Write(*item.bytes);
            }
        }
        const QByteArray name = NameField(resource.name);
        directory.WriteInt(dataOffset);
        directory.WriteInt(resource.first);
        directory.WriteInt(resource.second);
        directory.WriteInt(resource.third);
        if (tagged)
            directory.WriteInt(taggedOffset);
        directory.Put(0);
        directory.Put(uint8_t(name.size() / 2));
        directory.Write(name);
    }
    ds_OutStream out;
    out.WriteInt(kMagic);
    out.WriteInt(version);
    out.WriteInt(int16_t(resources.size()));
    out.Write(directory.Bytes());
    out.Write(blocks.Bytes());
    return out.Bytes();
}

// The crop is written from version 257 on; for older sites the argument is ignored.
void SiteWriter::Header(uint16_t flags, const Placement& placement, const Unrectangle& crop)
{
    mOut << V4SiteFormatHeader{flags, 0, placement};
    if (mVersion >= 257)
        mOut << crop;
}

// Version 257 stores the type as text, later versions as a binary 16-bit value, and earlier ones
// not at all. With oneDigit only the last decimal digit is kept, so 12 becomes '2'.
void SiteWriter::ReferenceType(uint16_t referenceType, bool oneDigit)
{
    if (mVersion == 257) {
        if (oneDigit)
            mOut.Put(uint8_t('0' + referenceType % 10));
        else
            mOut.WriteDecimal(referenceType);
    } else if (mVersion > 257) {
        mOut.WriteInt(referenceType);
    }
}

// The name and its library path are written in every version, but the gradient only above 258.
void SiteWriter::BasicShape(uint16_t flags, const Placement& placement, const V4BasicShapeSiteFormat& format,
                            const QByteArray& name, const QByteArray& libraryPath, uint16_t referenceType,
                            const SGradientData& gradient)
{
    Header(flags, placement);
    mOut << format;
    MWGraphicName::FromText(name, libraryPath).write(mOut);
    ReferenceType(referenceType, false);
    if (mVersion > 258)
        mOut << gradient;
}

void SiteWriter::Message(uint16_t flags, const Placement& placement, const V4MessageSiteFormat& format,
                         const QByteArray& fontName)
{
    Header(flags, placement);
    mOut << format;
    MWName::FromText(fontName).write(mOut);
}

// Up to version 5 the record ends after the header, so format, name and reference type are
// dropped.
void SiteWriter::Graphic(uint16_t flags, const Placement& placement, const V6GraphicSiteFormat& format,
                         const QByteArray& name, const QByteArray& libraryPath, uint16_t referenceType,
                         const Unrectangle& crop)
{
    Header(flags, placement, crop);
    if (mVersion <= 5)
        return;
    mOut << format;
    MWGraphicName::FromText(name, libraryPath).write(mOut);
    ReferenceType(referenceType, true);
}

// A group has the layout of a graphic, with category 254 and the member count in effectId. No
// members are written here; the caller adds them.
void SiteWriter::Group(uint16_t flags, const Placement& placement, uint16_t memberCount)
{
    Header(flags, placement);
    if (mVersion <= 5)
        return;
    V6GraphicSiteFormat format;
    format.category = 254;
    format.effectId = memberCount;
    mOut << format;
    MWGraphicName::FromText("").write(mOut);
    ReferenceType(0, true);
}

// Text ends in a zero byte and is padded to an even size: "abc" takes 4 bytes, and "ab" also takes
// 4, with two zeros. Empty text writes nothing, not even the terminator.
void SiteWriter::Text(const QByteArray& text)
{
    if (text.isEmpty())
        return;
    QByteArray bytes = text + '\0';
    if (bytes.size() % 2 != 0)
        bytes.append('\0');
    mOut.Write(bytes);
}

// The last header field tells the reader whether an RGB record follows the version's own fields.
// Version 4 has only the overlay, as decimal text; version 5 has overlay and panel count in
// binary; later ones add the guide color and two floats. Arguments a version lacks are ignored.
void DocumentWriter::Sign(uint8_t version, uint16_t panelCount, uint8_t printingLow,
                          std::optional<DocumentRgbFormat> rgb, uint16_t overlay, uint16_t guideColor,
                          float outer, float inner)
{
    mOut << V3DocumentHeader{version, printingLow, 0, uint16_t(rgb ? 1 : 0)};
    if (version == 4) {
        mOut.WriteDecimal(overlay);
    } else if (version >= 5) {
        mOut.WriteInt(overlay);
        mOut.WriteInt(panelCount);
        if (version > 5) {
            mOut.WriteInt(guideColor);
            // The bit pattern is stored, since a conversion to an integer would lose the fraction:
            // 0.5 is written as 0x3F000000.
            mOut.WriteInt(std::bit_cast<uint32_t>(outer));
            mOut.WriteInt(std::bit_cast<uint32_t>(inner));
        }
    }
    if (rgb)
        mOut << *rgb;
}

// The version is fixed at 3, and the card type sits between the header and the optional RGB
// record.
void DocumentWriter::Greeting(uint8_t cardType, uint8_t printingLow, std::optional<DocumentRgbFormat> rgb)
{
    mOut << GreetingDocumentFormat{V3DocumentHeader{3, printingLow, 0, uint16_t(rgb ? 1 : 0)}, cardType, 0};
    if (rgb)
        mOut << *rgb;
}

void DocumentWriter::EmptyFace()
{
    mOut << V1FaceFormat{0} << V5LayoutFormat{};
}

// Nothing written here marks whether a label specification is present, so the reader must know
// that from elsewhere. The site count is not checked against the sites.
void DocumentWriter::Face(const QByteArray& name, uint16_t width, uint16_t height, uint16_t siteCount,
                          const SiteWriter& sites, std::optional<LabelSpecFormat> labelSpec)
{
    mOut << V1FaceFormat{1};
    MWName::FromText(name).write(mOut);
    if (labelSpec)
        mOut << *labelSpec;
    mOut << V5LayoutFormat{sites.Version(), siteCount, width, height};
    mOut.Write(sites.Bytes());
}

Placement Rectangle(uint16_t length, uint16_t breadth, int16_t x, int16_t y)
{
    Placement placement;
    placement.length = length;
    placement.breadth = breadth;
    placement.pivot = {x, y};
    return placement;
}

} // namespace legacy
