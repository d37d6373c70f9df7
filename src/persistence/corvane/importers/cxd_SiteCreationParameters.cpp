/*
 * Builds a site with a linked graphic from creation parameters. The site type picks the model
 * kind, the factory makes the site, and the type of the linked file then supplies the category and
 * decides whether the graphic is flagged as a bitmap. A category given in the parameters takes
 * precedence over the file's. A failed check gives a null site.
 */
#include "persistence/corvane/importers/cxd_SiteCreationParameters.h"

#include "foundation/cf_Failure.h"
#include "foundation/cf_UniformTypeId.h"
#include "foundation/col_SupportedGraphicFormats.h"
#include "model/SSitePhotoFrame.h"
#include "model/mw_SiteFactory.h"

namespace {

constexpr int kNoCategory = 255;
constexpr int kRectangularFormats = 0x6000;
constexpr uint16_t kLinkedReference = 1;

uint16_t KindOfSiteType(int siteType)
{
    switch (siteType) {
    case cxd_SiteCreationParameters::kGraphicSiteType:
        return SSite::kGraphicKind;
    case cxd_SiteCreationParameters::kBasicShapeSiteType:
        return SSite::kBasicShapeKind;
    case cxd_SiteCreationParameters::kFillSiteType:
        return SSite::kFillKind;
    case cxd_SiteCreationParameters::kPhotoFrameSiteType:
        return SSite::kPhotoFrameKind;
    default:
        // No valid kind: SiteWithParameters fails on 0 before it constructs anything.
        return 0;
    }
}

} // namespace

HORef<SSite> cxd_SiteCreation::SiteWithParameters(const cxd_SiteCreationParameters& parameters,
                                                  const QString& graphicsFolder)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        const uint16_t kind = KindOfSiteType(parameters.siteType);
        CF_FAIL_IF(kind == 0);
        const Placement& placement = parameters.placement;
        HORef<SSite> site =
            mw_SiteFactory::ConstructSite(kind, parameters.internalStatus.value_or(0), placement.pivot,
                                          placement.length, placement.breadth, 0, nullptr);
        CF_FAIL_IF(!site);
        // The factory was given only pivot, length and breadth; this brings over the rest of the
        // placement, such as its type.
        site->SetPlacement(placement);
        // The linked file tells the graphic's category and format.
        const cf_AutoRef<QString> uti = cf_UniformTypeId::GetFileUTI(graphicsFolder + parameters.graphicPath);
        const int fileCategory = uti ? col_SupportedGraphicFormats::GetGraphicCategoryUTI(*uti) : -1;
        const int mask = uti ? col_SupportedGraphicFormats::GetGraphicMaskUTI(*uti) : -1;
        const int category =
            parameters.miscGraphicCategory ? int(*parameters.miscGraphicCategory) : fileCategory;
        // Only 255 is refused. The -1 of a file whose type was not found passes and is stored as
        // category 0 below.
        CF_FAIL_IF(category == kNoCategory);
        // A fill draws no graphic and keeps no names.
        if (kind != SSite::kFillKind) {
            CF_FAIL_IF(!site->SetMiscGraphicName(parameters.graphicName));
            CF_FAIL_IF(!site->SetMiscGraphicFile(parameters.graphicPath));
        }
        GraphicStruct& graphic = site->GetGraphic();
        graphic.refType = kLinkedReference;
        graphic.category = category < 0 ? 0 : uint16_t(category);
        SiteStruct& record = site->GetSiteStruct();
        // The test for a positive mask matters because -1 has all its bits set and would match
        // 0x6000. A mask of 0x2000 matches, sets the bitmap flag and forces a rectangle; a mask of
        // 0x1000 clears the flag and leaves the placement type alone.
        if (mask > 0 && (mask & kRectangularFormats)) {
            record.internalStatus |= SSite::kBitmapGraphic;
            record.placement.type = Placement::kRectangle;
        } else {
            record.internalStatus &= uint16_t(~SSite::kBitmapGraphic);
        }
        record.alignment = parameters.alignment;
        if (auto* frame = dynamic_cast<SSitePhotoFrame*>(site.get()); frame && parameters.photoPlacement)
            frame->SetPhotoPlacement(*parameters.photoPlacement);
        // The record's derived state follows what was just written.
        const HORef<SSite> copy = site->Clone();
        site->CopyGraphicAttributes(*copy);
        return site;
    });
}
