/*
 * Carries model sites as a CBOR value by way of a throwaway carrier project. Encoding clones the
 * sites into the single panel of a fresh model, formats that model as an XML document and stores
 * the bytes under one map key. Decoding walks the same path backwards, checking the map, the
 * document root and the model type before it parses anything into a carrier of its own. The
 * single-site functions wrap the list functions, and a failed check in any of them ends in the
 * empty value handed to CF_GUARDED.
 */
#include "document/mw_SiteArchive.h"

#include <QCborMap>

#include "foundation/cf_Failure.h"
#include "foundation/cf_String.h"
#include "model/SPanel.h"
#include "model/SSite.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/SXMLReadStatus.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"

namespace mw_SiteArchive {

namespace {

// The archive map's one key: the carrier project's native document.
constexpr char kNativeSitesKey[] = "nativeSites";
constexpr OSType kCarrierType = dm_MWModelRegistry::FourCharCode("MWSN");

std::unique_ptr<dm_MWModel> carrierModel()
{
    return dm_MWModelRegistry::TheRegistry().MakeModel(kCarrierType, 2, QString());
}

} // namespace

QCborValue encodeModelSites(const std::vector<HORef<SSite>>& sites)
{
    return CF_GUARDED(QCborValue(), [&] {
        const std::unique_ptr<dm_MWModel> model = carrierModel();
        CF_FAIL_IF(!model || model->GetPanelCount() < 1);
        // Decoding refuses any panel count but one, so the count is set here whatever the new
        // model starts with.
        model->SetPanelCount(1);
        const HORef<SPanel> panel = model->GetPanel(0);
        CF_FAIL_IF(!panel);
        for (const HORef<SSite>& site : sites) {
            // One empty handle fails the whole encoding; it is not skipped, so the archive never
            // holds fewer sites than the list.
            CF_FAIL_IF(!site);
            panel->GetSiteList().push_back(site->Clone());
        }
        const std::unique_ptr<xml_Document> document =
            ds_FileRegistry::Instance().CreateXMLDocumentRootForModel(*model);
        CF_FAIL_IF(!document);
        document->getDocumentElement().appendChild(
            document->createElement(QString::fromLatin1(xml_Key::kResourceTag)));
        model->Format(document.get(), "sites", 0);
        const QByteArray bytes = document->getDataRef();
        CF_FAIL_IF(bytes.isEmpty());
        QCborMap archive;
        archive.insert(QLatin1String(kNativeSitesKey), bytes);
        return QCborValue(archive);
    });
}

std::vector<HORef<SSite>> decodeModelSites(const QCborValue& archive)
{
    using Sites = std::vector<HORef<SSite>>;
    return CF_GUARDED(Sites(), [&] {
        CF_FAIL_IF(!archive.isMap());
        const QCborMap map = archive.toMap();
        CF_FAIL_IF(map.size() != 1);
        const QCborValue carried = map.value(QLatin1String(kNativeSitesKey));
        CF_FAIL_IF(!carried.isByteArray());
        const QByteArray bytes = carried.toByteArray();
        // The size is checked before the parser sees the bytes: 67108864 bytes still pass, one
        // more is refused.
        CF_FAIL_IF(bytes.isEmpty() || bytes.size() > kMaximumSize);
        const std::unique_ptr<xml_Document> document = xml_DOMImpl::CreateXMLDocument(bytes);
        CF_FAIL_IF(!document || document->isPartial());
        const xml_Node root = document->getDocumentElement();
        CF_FAIL_IF(root.isEmpty() || root.getNodeName() != QLatin1String(xml_Key::kDocumentRootTag));
        OSType type = 0;
        CF_FAIL_IF(!cf_String::GetOSTypeFromCFString(
            root.getAttributes().value(QString::fromLatin1(xml_Key::kXMLAttributeModelTypeKey)).toString(),
            type));
        // The type is read from the root's attribute and compared before a model is made, so
        // another project type never reaches Parse.
        CF_FAIL_IF(type != kCarrierType);
        const std::unique_ptr<dm_MWModel> model = carrierModel();
        CF_FAIL_IF(!model);
        const SXMLReadStatus::Scope read;
        model->Parse(document.get(), QStringLiteral(""), 0);
        CF_FAIL_IF(!read.Complete() || model->GetPanelCount() != 1);
        const HORef<SPanel> panel = model->GetPanel(0);
        CF_FAIL_IF(!panel || panel->GetSiteList().empty());
        // The handles are copied into their own vector because the carrier model goes away when
        // this lambda returns.
        Sites sites(panel->GetSiteList().begin(), panel->GetSiteList().end());
        for (const HORef<SSite>& site : sites)
            CF_FAIL_IF(!site);
        return sites;
    });
}

QCborValue encodeModelSite(const SSite& site)
{
    return CF_GUARDED(QCborValue(), [&] {
        // The list form needs handles, so the reference is cloned into one; encodeModelSites then
        // clones that again for its panel.
        const std::vector<HORef<SSite>> one{site.Clone()};
        return encodeModelSites(one);
    });
}

HORef<SSite> decodeModelSite(const QCborValue& archive)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        std::vector<HORef<SSite>> sites = decodeModelSites(archive);
        // A failed list decoding arrives here as zero sites and is refused by the same test as two
        // or more.
        CF_FAIL_IF(sites.size() != 1);
        return sites.front();
    });
}

} // namespace mw_SiteArchive
