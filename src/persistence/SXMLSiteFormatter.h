#pragma once

#include <cstdint>

#include <QString>

class SSite;
class SXMLDocFormatter;
class xml_Document;
class xml_MarkupWriter;

// Writes one site as a "Site" element under the current parent (the panel element): its kind,
// status, placement and crop, the elements of its kind and its properties. The elements are written
// as markup and appended in one step; only the properties go in through the tree.
class SXMLSiteFormatter
{
public:
    // The format version written into every panel.
    static constexpr uint16_t sFormatVersion = 259;

    explicit SXMLSiteFormatter(xml_Document* document);
    SXMLSiteFormatter(const SXMLSiteFormatter&) = delete;
    SXMLSiteFormatter& operator=(const SXMLSiteFormatter&) = delete;
    virtual ~SXMLSiteFormatter();

    virtual void Format(const SSite& site);
    // The elements of one kind (those after "Type"), appended to the current parent.
    void FormatBasicShapeSite(const SSite& site);
    void FormatGraphicSite(const SSite& site);
    void FormatGroupSite(const SSite& site);
    void FormatBodyTextSite(const SSite& site);
    void FormatPhotoFrameSite(const SSite& site);

    void SetDocFormatter(SXMLDocFormatter* docFormatter) { mDocFormatter = docFormatter; }

    // The stored status word: the flags without bit 0x10, with 0x4000 when the alignment is set.
    [[nodiscard]] static uint16_t DiskStatus(const SSite& site);
    // The "Category" written for a graphic category word.
    [[nodiscard]] static int DiskCategory(uint16_t category);

private:
    using KindWriter = void (*)(const SSite&, xml_MarkupWriter&);

    // The writer of a site kind's elements; null for a kind this format does not hold.
    static KindWriter WriterFor(uint16_t kind);
    void formatInCurrentParent(const SSite& site, KindWriter write) const;

    xml_Document* mDocument;
    SXMLDocFormatter* mDocFormatter = nullptr;
};
