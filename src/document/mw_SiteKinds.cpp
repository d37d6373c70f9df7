/*
 * Ties site type numbers to their wrapper classes and, where there is one, to a function that
 * builds the model site from parameters. It also hands the engine an object that answers its site
 * questions by calling mw_Site and SSite. One call to install does both.
 */
#include "document/mw_SiteKinds.h"

#include "document/mw_SiteBasicShape.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteFill.h"
#include "document/mw_SiteGraphic.h"
#include "document/mw_SiteGroup.h"
#include "document/mw_SitePhotoFrame.h"
#include "engine/effectobjects/EffectSiteServices.h"
#include "model/SSite.h"

namespace {

class SiteServices final : public EffectSiteServices
{
public:
    [[nodiscard]] uint16_t siteTypeFlagsFromMwSiteType(int siteType) const override
    {
        return mw_Site::siteTypeFlagsFromMwSiteType(siteType);
    }
    [[nodiscard]] SEffect defaultEffectForKind(uint16_t kind) const override
    {
        return SSite::GetDefaultEffectForSiteType(kind);
    }
};

// The unnamed function puts a wrapper around an existing model site; create builds a model site
// from parameters and may be null.
template <class Site> mw_Site::Kind kind(HORef<SSite> (*create)(const mw_SiteParameters&))
{
    return {[](const HORef<SSite>& site) -> std::shared_ptr<mw_Site> { return std::make_shared<Site>(site); },
            create};
}

} // namespace

namespace mw_SiteKinds {

void install()
{
    // Static because its address is handed over, so the object has to outlive this call.
    static const SiteServices services;
    pf::Service<EffectSiteServices::Installation>::install(&services);
    mw_Site::registerKind(mw_Site::kGraphic,
                          kind<mw_SiteGraphic>(&mw_SiteGraphic::createSSiteWithParameters));
    mw_Site::registerKind(mw_Site::kBasicShape,
                          kind<mw_SiteBasicShape>(&mw_SiteBasicShape::createSSiteWithParameters));
    mw_Site::registerKind(mw_Site::kFill, kind<mw_SiteFill>(&mw_SiteFill::createSSiteWithParameters));
    // A group has no function that builds its model site from parameters, so the pointer is null.
    mw_Site::registerKind(mw_Site::kGroup, kind<mw_SiteGroup>(nullptr));
    mw_Site::registerKind(mw_Site::kBodyText,
                          kind<mw_SiteBodyText>(&mw_SiteBodyText::createSSiteWithParameters));
    mw_Site::registerKind(mw_Site::kPhotoFrame,
                          kind<mw_SitePhotoFrame>(&mw_SitePhotoFrame::createSSiteWithParameters));
}

} // namespace mw_SiteKinds
