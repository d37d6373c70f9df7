/*
 * Writes a panel's size, site count and properties, then hands its sites to the site writer. Both
 * writers work through the same document writer, which SetDocFormatter must supply before Format
 * is called, or the panel is not written.
 */
#include "persistence/SXMLPanelFormatter.h"

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/SSite.h"
#include "persistence/SXMLDocFormatter.h"
#include "persistence/SXMLSiteFormatter.h"
#include "persistence/xml_Key.h"

SXMLPanelFormatter::SXMLPanelFormatter(xml_Document* document, SXMLSiteFormatter* siteFormatter,
                                       const char* documentName)
    : mDocument(document), mSiteFormatter(siteFormatter), mDocumentName(documentName)
{}

SXMLPanelFormatter::~SXMLPanelFormatter() = default;

void SXMLPanelFormatter::SetDocFormatter(SXMLDocFormatter* docFormatter)
{
    mDocFormatter = docFormatter;
    if (mSiteFormatter)
        mSiteFormatter->SetDocFormatter(docFormatter);
}

void SXMLPanelFormatter::Format(const SPanel& panel)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mDocFormatter);
        const xml_Node element = mDocFormatter->GetCurrentParent();
        CF_FAIL_IF(element.isEmpty());
        const SPanel::PanelStruct& record = panel.GetPanelStruct();
        mDocFormatter->AddIntNode(xml_Key::kVersionTag, SXMLSiteFormatter::sFormatVersion, element);
        mDocFormatter->AddIntNode(xml_Key::kSiteCountTag, uint16_t(panel.GetSiteList().size()), element);
        mDocFormatter->AddIntNode(xml_Key::kLayoutWidthTag, record.layoutWidth, element);
        mDocFormatter->AddIntNode(xml_Key::kLayoutHeightTag, record.layoutHeight, element);
        mDocFormatter->PutExtensibleProperties(panel, element);
        FormatSites(panel);
        // Writing the sites may move the current parent, so the panel's element is put back for
        // whatever is written next. FormatSites keeps its failures to itself, so this also runs
        // after one.
        mDocFormatter->SetCurrentParent(element);
    });
}

void SXMLPanelFormatter::FormatSites(const SPanel& panel)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mSiteFormatter);
        // The list's order becomes the order in the document, which carries the stacking of the
        // sites.
        for (const HORef<const SSite>& site : panel.GetSiteList())
            if (site)
                mSiteFormatter->Format(*site);
    });
}
