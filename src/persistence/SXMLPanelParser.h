#pragma once

#include <cstdint>

#include "foundation/HORef.h"
#include "model/SPanel.h"

class SXMLDocParser;
class SXMLSiteParser;
class xml_Document;

// Reads one panel from the walk position of the document reader (the panel element's first child):
// its fields, its sites and its properties.
class SXMLPanelParser
{
public:
    // A "SiteCount" from this value on reads no sites.
    static constexpr int kMaxSiteCount = 8001;

    // Takes over the site reader.
    SXMLPanelParser(xml_Document* document, SXMLSiteParser* siteParser);
    SXMLPanelParser(const SXMLPanelParser&) = delete;
    SXMLPanelParser& operator=(const SXMLPanelParser&) = delete;

    virtual void ParseSites(SPanel::SiteList& sites, uint16_t siteCount, uint16_t formatVersion);
    virtual ~SXMLPanelParser();
    virtual HORef<SPanel> Parse(uint16_t panelCode, uint16_t printingFlags, const char* layoutName);

    // Sets the back reference here and in the site reader.
    void SetDocParser(SXMLDocParser* docParser);

    // Marks the sites that follow each group, as many as its member count, as its members.
    static void MarkGroupMembers(SPanel::SiteList& sites);

protected:
    xml_Document* mDocument;
    HORef<SXMLSiteParser> mSiteParser;
    SXMLDocParser* mDocParser = nullptr;
    uint16_t mSiteCount = 0;
    uint16_t mFormatVersion = 0;
};
