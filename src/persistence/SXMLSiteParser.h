#pragma once

#include <cstdint>

#include "foundation/HORef.h"

class SSite;
class SSiteBodyText;
class SXMLDocParser;
class xml_Document;
struct Placement;
struct Unrectangle;

// Reads one "Site" element at the walk position of the document reader into a new site of the kind
// its status names. A site that cannot be read is left out (no site), and the panel goes on.
class SXMLSiteParser
{
public:
    explicit SXMLSiteParser(xml_Document* document);
    SXMLSiteParser(const SXMLSiteParser&) = delete;
    SXMLSiteParser& operator=(const SXMLSiteParser&) = delete;
    virtual ~SXMLSiteParser();

    virtual HORef<SSite> Parse(uint16_t formatVersion);
    // Keeps the modifier bits of the kind, makes the alignment meaningful and clears the stored
    // alignment bit.
    virtual void VerifySiteAttributes(SSite& site);
    virtual HORef<SSite> ParseBasicShapeSite(int status, const Placement& placement, const Unrectangle& crop,
                                             uint16_t formatVersion);
    virtual HORef<SSite> ParseGraphicSite(int status, const Placement& placement, const Unrectangle& crop,
                                          uint16_t formatVersion);
    virtual HORef<SSite> ParseBodyTextSite(int status, const Placement& placement, const Unrectangle& crop,
                                           uint16_t formatVersion);
    virtual HORef<SSite> ParseGroupSite(int status, const Placement& placement, const Unrectangle& crop,
                                        uint16_t formatVersion);
    virtual HORef<SSite> ParsePhotoFrameSite(int status, const Placement& placement, const Unrectangle& crop,
                                             uint16_t formatVersion);

    void SetDocParser(SXMLDocParser* docParser) { mDocParser = docParser; }
    // Reads the "ExProps" at the walk position into the site.
    void ParseExtensibleProperties(SSite& site);

private:
    // The site read by the reader of the status's kind.
    HORef<SSite> ParseSiteOfKind(int status, const Placement& placement, const Unrectangle& crop,
                                 uint16_t formatVersion);
    // A new site of the status's kind with the status, placement and crop set.
    static HORef<SSite> NewSite(int status, const Placement& placement, const Unrectangle& crop);
    // Reads a "KeyedData" of plain ASCII text at the walk position and moves on; false, leaving it to
    // the full read, for anything else.
    bool ReadPlainKeyedData(SSiteBodyText& site);
    // The graphic elements, shared by graphic and photo-frame sites.
    void ParseGraphicElements(SSite& site);

    xml_Document* mDocument;
    SXMLDocParser* mDocParser = nullptr;
};
