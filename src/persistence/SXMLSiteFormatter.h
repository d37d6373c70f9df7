#pragma once

#include <cstdint>

#include <QString>

class SSite;
class SXMLDocFormatter;
class xml_Document;
class xml_Node;

// Writes one site as a "Site" element under the current parent (the panel element): its kind,
// status, placement and crop, the elements of its kind and its properties.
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
    virtual void FormatBasicShapeSite(const SSite& site);
    virtual void FormatGraphicSite(const SSite& site);
    virtual void FormatGroupSite(const SSite& site);
    virtual void FormatBodyTextSite(const SSite& site);
    virtual void FormatPhotoFrameSite(const SSite& site);

    void SetDocFormatter(SXMLDocFormatter* docFormatter) { mDocFormatter = docFormatter; }

    // The stored status word: the flags without bit 0x10, with 0x4000 when the alignment is set.
    [[nodiscard]] static uint16_t DiskStatus(const SSite& site);
    // The "Category" written for a graphic category word.
    [[nodiscard]] static int DiskCategory(uint16_t category);

private:
    void PutSiteHeader(const SSite& site, const xml_Node& element) const;
    // The first `count` colours, then (for more than 23) the monochrome colours after them.
    void PutColors(int count, const SSite& site, const xml_Node& element) const;
    void PutColorSet(const SSite& site, const xml_Node& element) const;
    void PutCustomColor(const SSite& site, const xml_Node& element) const;
    void PutGraphicNames(const SSite& site, const xml_Node& element) const;
    void PutUserGraphicNodes(const SSite& site, const xml_Node& element) const;
    void PutGradientNodes(const SSite& site, const xml_Node& element) const;
    void PutRGBColor(const char* name, uint16_t red, uint16_t green, uint16_t blue,
                     const xml_Node& parent) const;
    void PutExtensibleProperties(const xml_Node& element, const SSite& site) const;

    xml_Document* mDocument;
    SXMLDocFormatter* mDocFormatter = nullptr;
};
