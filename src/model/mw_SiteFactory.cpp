#include "model/mw_SiteFactory.h"

#include "foundation/cf_Failure.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"
#include "model/SSitePhotoFrame.h"
#include "model/mw_SiteEncoding.h"

namespace {

// The status and geometry the seven-argument constructors set, for the kinds built from their defaults.
HORef<SSite> WithGeometry(SSite* site, uint16_t internalStatus, APoint pivot, uint16_t length,
                          uint16_t breadth)
{
    SiteStruct& record = site->GetSiteStruct();
    record.internalStatus = internalStatus;
    record.placement.pivot = pivot;
    record.placement.length = length;
    record.placement.breadth = breadth;
    return HORef<SSite>(site);
}

} // namespace

HORef<SSite> mw_SiteFactory::ConstructSite(uint16_t kindWord, uint16_t internalStatus, APoint pivot,
                                           uint16_t length, uint16_t breadth, int colorVariant,
                                           const char* text)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        const uint16_t kind = kindWord & SSite::kKindMask;
        switch (kind) {
        case SSite::kBodyTextKind:
            return WithGeometry(new SSiteBodyText(), internalStatus, pivot, length, breadth);
        case SSite::kFillKind:
        case SSite::kGraphicKind:
        case SSite::kBasicShapeKind:
            return HORef<SSite>(
                new SSiteGraphic(kind, internalStatus, pivot, length, breadth, colorVariant, text));
        case SSite::kGroupKind: {
            // The group's own constructor leaves it fixed; made here it is alterable as the other kinds,
            // and as a group reads back from its file.
            HORef<SSite> group(new SSiteGroup(internalStatus, pivot, length, breadth));
            group->SetAlterable(true);
            return group;
        }
        case SSite::kPhotoFrameKind:
            return WithGeometry(new SSitePhotoFrame(), internalStatus, pivot, length, breadth);
        default:
            CF_FAIL();
        }
    });
}

HORef<SSite> mw_SiteFactory::ConstructGraphicSite()
{
    return HORef<SSite>(new SSiteGraphic(SSite::kGraphicKind));
}

HORef<SSite> mw_SiteFactory::ConstructBasicShapeSite()
{
    return HORef<SSite>(new SSiteGraphic(SSite::kBasicShapeKind));
}

HORef<SSite> mw_SiteFactory::ConstructFillSite()
{
    return HORef<SSite>(new SSiteGraphic(SSite::kFillKind));
}

HORef<SSite> mw_SiteFactory::ConstructGroupSite()
{
    return HORef<SSite>(new SSiteGroup());
}

HORef<SSite> mw_SiteFactory::ConstructPhotoFrameSite()
{
    return HORef<SSite>(new SSitePhotoFrame());
}

HORef<SSite> mw_SiteFactory::ConstructBodyTextSite()
{
    return HORef<SSite>(new SSiteBodyText());
}

HORef<SSite> mw_SiteFactory::ConstructSiteFromEncoding(const QVariantMap& encoding)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        const std::optional<int64_t> kind =
            mw_SiteEncoding::Integer(encoding, SSite::kSiteTypeKey, 0, UINT16_MAX);
        CF_FAIL_IF(!kind);
        HORef<SSite> site;
        switch (*kind) {
        case SSite::kBodyTextKind:
            site = ConstructBodyTextSite();
            break;
        case SSite::kFillKind:
            site = ConstructFillSite();
            break;
        case SSite::kGraphicKind:
            site = ConstructGraphicSite();
            break;
        case SSite::kBasicShapeKind:
            site = ConstructBasicShapeSite();
            break;
        case SSite::kGroupKind:
            site = ConstructGroupSite();
            break;
        case SSite::kPhotoFrameKind:
            site = ConstructPhotoFrameSite();
            break;
        default:
            CF_FAIL();
        }
        // Decode reports its own failure.
        return site->Decode(encoding) ? site : HORef<SSite>();
    });
}
