/*
 * Turns one panel element into an SPanel. Parse takes the scalar fields in order from the document
 * reader's walk position, steps over the properties, has the sites read one by one through the
 * site reader, and applies the properties to the finished panel. Both readers work on that one
 * shared position, so SetDocParser has to run before Parse. Many failures are only counted and the
 * read goes on, so a panel that is returned can still be incomplete.
 */
#include "persistence/SXMLPanelParser.h"

#include <cstring>
#include <utility>

#include "model/SSite.h"
#include "model/SSiteGroup.h"
#include "persistence/SXMLDocParser.h"
#include "persistence/SXMLReadStatus.h"
#include "persistence/SXMLSiteParser.h"
#include "persistence/xml_Key.h"

SXMLPanelParser::SXMLPanelParser(xml_Document* document, SXMLSiteParser* siteParser)
    : mDocument(document), mSiteParser(siteParser)
{}

SXMLPanelParser::~SXMLPanelParser() = default;

void SXMLPanelParser::SetDocParser(SXMLDocParser* docParser)
{
    mDocParser = docParser;
    if (mSiteParser)
        mSiteParser->SetDocParser(docParser);
}

HORef<SPanel> SXMLPanelParser::Parse(uint16_t panelCode, uint16_t printingFlags, const char* layoutName)
{
    return SXML_GUARDED(HORef<SPanel>(), [&] {
        CF_FAIL_IF(!mDocParser);
        SPanel::PanelStruct record;
        record.panelCode = SPanel::BlankPanelCode(panelCode);
        record.printingFlags = printingFlags;
        strncpy(record.layoutName, layoutName ? layoutName : "", sizeof record.layoutName - 1);
        mFormatVersion = uint16_t(mDocParser->TakeInt(xml_Key::kVersionTag));
        const int siteCount = mDocParser->TakeInt(xml_Key::kSiteCountTag);
        record.layoutWidth = uint16_t(mDocParser->TakeInt(xml_Key::kLayoutWidthTag));
        record.layoutHeight = uint16_t(mDocParser->TakeInt(xml_Key::kLayoutHeightTag));
        // The properties element stands before the sites but needs the panel to exist. Its node is
        // kept for later and the position moves past it, so that the site loop starts on the first
        // site.
        const xml_Node properties = mDocParser->GetCurrentNode();
        mDocParser->SetCurrentNode(SXMLDocParser::GetNextElementNode(properties));
        SPanel::SiteList sites;
        // A count of 8000 is still read; 8001 or -1 counts as a failure and gives a panel with its
        // fields and properties but no sites. The range also keeps the cast to uint16_t lossless.
        if (siteCount >= kMaxSiteCount || siteCount < 0)
            SXML_NOTE_FAILURE();
        else
            ParseSites(sites, uint16_t(siteCount), mFormatVersion);
        HORef<SPanel> panel(new SPanel(record, std::move(sites)));
        if (!SXMLDocParser::ParseExtensibleProperties(properties, *panel))
            SXMLReadStatus::NoteFailure();
        return panel;
    });
}

void SXMLPanelParser::ParseSites(SPanel::SiteList& sites, uint16_t siteCount, uint16_t formatVersion)
{
    SXML_GUARDED(false, [&] {
        CF_FAIL_IF(!mSiteParser);
        mSiteCount = siteCount;
        for (uint16_t i = 0; i < siteCount && !SXMLReadStatus::Cancelled(); ++i) {
            // A copy of the position: the site reader may move the shared one while it reads, so
            // the walk resumes from this copy, one element further on.
            SXMLFieldCursor siteElement = mDocParser->Cursor();
            if (siteElement.atEnd()) {
                SXML_NOTE_FAILURE(); // fewer sites than counted
                break;
            }
            // A site that cannot be read is left out and the walk goes on, so the list may end up
            // shorter than the count.
            if (const HORef<SSite> site = mSiteParser->Parse(formatVersion)) {
                site->GetSiteStruct().currentSurface = SSite::kNoSurface;
                sites.push_back(site);
            }
            siteElement.next();
            mDocParser->Cursor() = std::move(siteElement);
        }
        MarkGroupMembers(sites);
        return true;
    });
}

void SXMLPanelParser::MarkGroupMembers(SPanel::SiteList& sites)
{
    // A group of 3 at index 0 marks sites 1 to 3. A group among those is already marked when the
    // loop reaches it and is passed over, so the outermost group's count alone decides. A count
    // beyond the end of the list stops there.
    for (auto it = sites.begin(); it != sites.end(); ++it) {
        const auto* group = dynamic_cast<const SSiteGroup*>(it->get());
        if (!group || (*it)->IsMemberOfGroup())
            continue;
        uint16_t members = group->GroupCount();
        for (auto member = std::next(it); member != sites.end() && members > 0; ++member, --members)
            (*member)->SetMemberOfGroup(true);
    }
}
