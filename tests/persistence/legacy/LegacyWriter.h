#pragma once

// Writers of legacy binary documents for the tests: resource containers and the record streams of the
// documents inside them, byte for byte as the readers expect them.

#include <cstdint>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "foundation/ds_OutStream.h"
#include "persistence/legacy/ds_Stream.h"

namespace legacy {

struct TaggedItem
{
    uint32_t tag = 0;
    uint32_t parameter = 0;
    std::optional<QByteArray> bytes; // none: written with size -1
};

struct Resource
{
    QByteArray name;
    QByteArray data;
    std::vector<TaggedItem> tagged;
    uint16_t first = 1;
    uint16_t second = 2;
    uint16_t third = 3;
};

// A container of the version holding the resources: header, directory, then per resource its data
// block and (version 4 on) its tagged data right after.
QByteArray Container(uint16_t version, const std::vector<Resource>& resources);
// A container holding one document.
inline QByteArray DocumentContainer(const QByteArray& document)
{
    return Container(4, {Resource{"Untitled.wsn", document, {}}});
}

// The site records of a face, in the layout of a record version.
class SiteWriter
{
public:
    explicit SiteWriter(uint16_t version) : mVersion(version) {}

    // Header and, from version 257, the crop rectangle.
    void Header(uint16_t flags, const Placement& placement, const Unrectangle& crop = {});
    void BasicShape(uint16_t flags, const Placement& placement, const V4BasicShapeSiteFormat& format,
                    const QByteArray& name, const QByteArray& libraryPath = QByteArray(),
                    uint16_t referenceType = 0, const SGradientData& gradient = {});
    void Message(uint16_t flags, const Placement& placement, const V4MessageSiteFormat& format,
                 const QByteArray& fontName);
    void Graphic(uint16_t flags, const Placement& placement, const V6GraphicSiteFormat& format,
                 const QByteArray& name, const QByteArray& libraryPath = QByteArray(),
                 uint16_t referenceType = 0, const Unrectangle& crop = {});
    void Group(uint16_t flags, const Placement& placement, uint16_t memberCount);
    // The text of a message record, after the face's records: the bytes, a NUL and a pad to even.
    void Text(const QByteArray& text);

    [[nodiscard]] const QByteArray& Bytes() const { return mOut.Bytes(); }
    [[nodiscard]] uint16_t Version() const { return mVersion; }

private:
    void ReferenceType(uint16_t referenceType, bool oneDigit);

    uint16_t mVersion;
    ds_OutStream mOut;
};

// The record stream of a document.
class DocumentWriter
{
public:
    // Sign documents (and the types read as signs). Versions 5 on carry the overlay and panel count;
    // versions above 5 the guide settings too.
    void Sign(uint8_t version, uint16_t panelCount, uint8_t printingLow = 0,
              std::optional<DocumentRgbFormat> rgb = std::nullopt, uint16_t overlay = 0,
              uint16_t guideColor = 0, float outer = 0.0f, float inner = 0.0f);
    void Greeting(uint8_t cardType, uint8_t printingLow = 0,
                  std::optional<DocumentRgbFormat> rgb = std::nullopt);
    void EmptyFace();
    // A present face: its name, a label record for label sheets, its layout and the site records.
    void Face(const QByteArray& name, uint16_t width, uint16_t height, uint16_t siteCount,
              const SiteWriter& sites, std::optional<LabelSpecFormat> labelSpec = std::nullopt);
    void Raw(const QByteArray& bytes) { mOut.Write(bytes); }

    [[nodiscard]] const QByteArray& Bytes() const { return mOut.Bytes(); }

private:
    ds_OutStream mOut;
};

// A rectangle placement.
Placement Rectangle(uint16_t length, uint16_t breadth, int16_t x, int16_t y);

} // namespace legacy
