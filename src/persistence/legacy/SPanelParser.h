#pragma once

#include <cstdint>
#include <memory>

#include <QByteArray>

#include "foundation/HORef.h"
#include "model/SPanel.h"

class ds_InStream;
class SSiteParser;

// Reads one present face of a legacy document: its layout record, its site records and then the
// texts of its message sites, into a new panel.
class SPanelParser
{
public:
    // A face of more site records than this is refused (reported) and gives an empty panel.
    static constexpr uint16_t kMaxSiteCount = 8000;
    static constexpr uint16_t kNoSurface = 0x7FFF;

    // Takes the site reader over.
    SPanelParser(ds_InStream& stream, SSiteParser* siteParser);
    SPanelParser(const SPanelParser&) = delete;
    SPanelParser& operator=(const SPanelParser&) = delete;
    virtual ~SPanelParser();

    virtual HORef<SPanel> Parse(int16_t panelCode, uint16_t printingFlags, const QByteArray& name);
    virtual void ParseSites(SPanel::SiteList& sites, uint16_t count, uint16_t siteRecordVersion);
    virtual void ParseMessageTexts(SPanel::SiteList& sites);

    // Sizes and site geometry are divided by the scale (1 unless set); the site reader follows.
    void SetScale(uint16_t scale);

protected:
    ds_InStream& mStream;
    std::unique_ptr<SSiteParser> mSiteParser;
    uint16_t mScale = 1;
};

// The panel reader under label sheets: a label record precedes each face, and goes to the panel.
class SLabelPanelParser : public SPanelParser
{
public:
    using SPanelParser::SPanelParser;
    HORef<SPanel> Parse(int16_t panelCode, uint16_t printingFlags, const QByteArray& name) override;
};
