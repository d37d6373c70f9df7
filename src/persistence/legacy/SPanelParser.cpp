/*
 * Builds a panel from one face of the stream: layout record, site records, then message texts.
 * SPanelParser::Parse reads the layout and passes its site count and record version to ParseSites,
 * which collects the sites and ends with ParseMessageTexts. SLabelPanelParser wraps the same steps
 * for faces that begin with a label record. SetScale must come before Parse to affect a face.
 */
#include "persistence/legacy/SPanelParser.h"

#include <QCoreApplication>

#include "foundation/cf_Failure.h"
#include "model/SSite.h"
#include "persistence/ds_ImportNotes.h"
#include "persistence/legacy/SSiteParser.h"
#include "persistence/legacy/ds_Stream.h"

namespace {

// The fewest bytes a site record takes: its header.
constexpr std::size_t kSmallestSiteRecord = 20;

} // namespace

SPanelParser::SPanelParser(ds_InStream& stream, SSiteParser* siteParser)
    : mStream(stream), mSiteParser(siteParser)
{}

SPanelParser::~SPanelParser() = default;

void SPanelParser::SetScale(uint16_t scale)
{
    // A scale of 0 becomes 1, since the layout sizes are divided by it.
    mScale = scale == 0 ? 1 : scale;
    if (mSiteParser)
        mSiteParser->SetScale(mScale);
}

HORef<SPanel> SPanelParser::Parse(int16_t panelCode, uint16_t printingFlags, const QByteArray& name)
{
    return CF_GUARDED(HORef<SPanel>(), [&] {
        V5LayoutFormat layout;
        mStream >> layout;
        SPanel::PanelStruct record;
        // Integer division drops the remainder: 2001 at scale 2 gives 1000.
        record.layoutWidth = uint16_t(layout.width / mScale);
        record.layoutHeight = uint16_t(layout.height / mScale);
        record.panelCode = panelCode;
        // A longer name is cut to fit; qstrncpy always ends the copy with a zero byte.
        qstrncpy(record.layoutName, name.constData(), sizeof record.layoutName);
        record.printingFlags = printingFlags;
        SPanel::SiteList sites;
        ParseSites(sites, layout.siteCount, layout.siteRecordVersion);
        return HORef<SPanel>(new SPanel(record, std::move(sites)));
    });
}

void SPanelParser::ParseSites(SPanel::SiteList& sites, uint16_t count, uint16_t siteRecordVersion)
{
    try {
        CF_FAIL_IF(!mSiteParser);
        if (count > kMaxSiteCount) {
            CReportError::ReportError(__FILE__, __LINE__);
            ds_ImportNotes::Note(QCoreApplication::translate(ds_ImportNotes::kContext,
                                                             "A page with too many items was left empty."));
            return;
        }
        for (uint16_t i = 0; i < count; ++i) {
            // Records past the end of the document would read as zeros and give nothing.
            if (mStream.Remaining() < kSmallestSiteRecord) {
                ds_ImportNotes::Note(QCoreApplication::translate(
                    ds_ImportNotes::kContext, "The document ends early: some page items could not be read."));
                break;
            }
            // A record that yields no site is skipped, and the loop goes on with the next.
            if (const HORef<SSite> site = mSiteParser->Parse(siteRecordVersion)) {
                site->GetSiteStruct().currentSurface = kNoSurface;
                sites.push_back(site);
            }
        }
        // The texts come after the last site record in the stream, so they can't be read inside
        // the loop.
        ParseMessageTexts(sites);
    } catch (...) {
        // A failure midway drops the sites read so far; rethrowing lets Parse return no panel
        // instead of a partial one.
        sites.clear();
        throw;
    }
}

void SPanelParser::ParseMessageTexts(SPanel::SiteList& sites)
{
    for (const HORef<SSite>& site : sites)
        mSiteParser->ParseMessageText(*site, false);
}

HORef<SPanel> SLabelPanelParser::Parse(int16_t panelCode, uint16_t printingFlags, const QByteArray& name)
{
    return CF_GUARDED(HORef<SPanel>(), [&] {
        // The label record comes before the layout, so it is read first and held until there is a
        // panel to take it.
        LabelSpecFormat spec;
        mStream >> spec;
        HORef<SPanel> panel = SPanelParser::Parse(panelCode, printingFlags, name);
        CF_FAIL_IF(!panel);
        panel->SetLabelSpec(spec);
        return panel;
    });
}
