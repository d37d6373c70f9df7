/*
 * Builds picture sites from files and images and fills in the graphic record of their model sites.
 * graphicSiteWithFile picks one of two routes: a file inside the graphics collection is linked by
 * its relative path, any other is first cached by the resource registry. Images in memory take the
 * cache route too, and its info map is turned into a site by graphicSiteWithResourceInfo. Both
 * routes fit a placement to the picture's proportions and pass their parameters to
 * siteWithParameters.
 */
#include "document/mw_SiteGraphic.h"

#include <algorithm>

#include <QFileInfo>

#include "document/mw_GraphicPaths.h"
#include "document/mw_SiteKeys.h"
#include "engine/graphics/cf_PdfReader.h"
#include "engine/graphics/mw_EPS.h"
#include "engine/graphics/mw_PDF.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"
#include "foundation/ns_ImageExt.h"
#include "model/SSite.h"
#include "persistence/col_ResourceRegistry.h"
#include "platform/StringTable.h"

namespace {

using namespace mw_SiteKeys;

// A missing key gives an invalid QVariant, which callers use to tell "not given" from a given zero
// or empty value.
QVariant extra(const mw_SiteParameters& parameters, const char* key)
{
    return parameters.extra.value(QLatin1StringView(key));
}

uint8_t alignmentOf(const mw_SiteParameters& parameters)
{
    const QVariant alignment = extra(parameters, kSitePropertyAlignmentKey);
    // Without an alignment the value is 255, the same one that the link and cache routes pass
    // explicitly.
    return alignment.isValid() ? uint8_t(alignment.toUInt()) : uint8_t(255);
}

std::shared_ptr<mw_SiteGraphic> asGraphic(std::shared_ptr<mw_Site> site)
{
    // The cast gives null both for a site that could not be made and for one of another class;
    // either is reported here.
    auto graphic = std::dynamic_pointer_cast<mw_SiteGraphic>(std::move(site));
    if (!graphic)
        CReportError::ReportError(__FILE__, __LINE__);
    return graphic;
}

} // namespace

mw_SiteGraphic::mw_SiteGraphic(const HORef<SSite>& site) : mw_Site(site) {}

mw_SiteGraphic::~mw_SiteGraphic() = default;

HORef<SSite> mw_SiteGraphic::createSSiteWithParameters(const mw_SiteParameters& parameters)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        // Photo frames are created here as well, with the same parameters as plain graphics.
        CF_FAIL_IF(parameters.siteType != kGraphic && parameters.siteType != kPhotoFrame);
        const QVariant contentType = extra(parameters, kSitePropertyContentTypeKey);
        // The content type may be left out; if it is given, it must be the bitmap or the EPS one.
        CF_FAIL_IF(contentType.isValid() && contentType.toInt() != mw_GraphicRecord::kBitmapContent &&
                   contentType.toInt() != mw_GraphicRecord::kEpsContent);
        HORef<SSite> site = mw_Site::createSSiteWithParameters(parameters);
        CF_FAIL_IF(!site);
        const QVariant original = extra(parameters, kSitePropertyOriginalPathKey);
        // The presence of an original path alone makes this a user graphic. The checksum and the
        // UUID are looked at only in that case and are ignored for graphics of the collection.
        const bool userGraphic = original.isValid();
        if (userGraphic) {
            mw_GraphicRecord::markUserGraphic(*site, original.toString());
            if (const QVariant crc = extra(parameters, kSitePropertyGraphicCrcKey); crc.isValid())
                site->GetGraphic().graphicCrc = crc.toUInt();
            if (const QVariant uuid = extra(parameters, kSitePropertyGraphicUUIDKey); uuid.isValid())
                (void)site->SetSiteUUID(uuid.toString());
        }
        // The resource ID is taken off first and the relative prefix second; the result is both
        // stored and used to find the file to inspect.
        const QString path =
            mw_GraphicPaths::pathWithoutRelativePrefix(mw_GraphicPaths::pathWithoutResourceID(
                extra(parameters, kSitePropertyGraphicPathKey).toString()));
        mw_GraphicRecord::Values values;
        values.name = extra(parameters, kSitePropertyGraphicNameKey).toString();
        values.file = path;
        // A user graphic is inspected at its own path, while one of the collection must first be
        // resolved to its place in the content folder.
        values.inspectedFile = userGraphic ? path : mw_GraphicPaths::graphicsPathForContentFolder(path);
        values.alignment = alignmentOf(parameters);
        // If the record can't be written, the site is dropped and the caller gets an empty handle.
        CF_FAIL_IF(!mw_GraphicRecord::write(*site, values));
        return site;
    });
}

bool mw_SiteGraphic::isSupportImageFile(const QString& path)
{
    return mw_GraphicPaths::isSupportedGraphic(path);
}

namespace {

// The size of an EPS graphic's bounding box or of a PDF graphic's first page, in points; invalid for
// any other file.
QSizeF vectorGraphicSize(const QString& path)
{
    const std::unique_ptr<mw_Graphic> graphic =
        mw_Graphic::CreateResource(QUrl::fromLocalFile(path), nullptr);
    if (const auto* eps = dynamic_cast<const mw_EPS*>(graphic.get()))
        return eps->GetSpecs().boundingBox.size();
    if (graphic && dynamic_cast<const mw_PDF*>(graphic.get())) {
        const cf_PdfReader* reader = cf_PdfReader::Get();
        // No reader, data that won't open and a document without pages all end in the invalid size
        // below; the page count is checked before page 0 is asked for.
        const std::unique_ptr<cf_PdfDocument> document =
            reader ? reader->Open(graphic->GetImageData().data) : nullptr;
        if (document && document->PageCount() > 0)
            return document->PageSize(0);
    }
    return {};
}

} // namespace

QSizeF mw_SiteGraphic::pictureSize(const QString& path)
{
    // The image metadata is tried first, and the file is opened as a vector graphic only when that
    // gives no valid size. The result is therefore in pixels or in points, which does no harm in
    // placementFittedToPicture, where only the proportions matter.
    const QSizeF size = ns_ImageExt::uprightPixelSize(ns_ImageExt::metaDataOfImageFile(path));
    return size.isValid() ? size : vectorGraphicSize(path);
}

std::shared_ptr<mw_Placement> mw_SiteGraphic::placementFittedToPicture(const QString& path)
{
    std::shared_ptr<mw_Placement> placement = mw_Placement::defaultPlacementLarge();
    const QSizeF size = pictureSize(path);
    // An unknown size is no failure: the picture simply gets the large default placement.
    if (!size.isValid())
        return placement;
    const double pixelWidth = size.width();
    const double pixelHeight = size.height();
    // QSizeF counts a zero side as valid, so it gets this far and must be stopped before the
    // divisions below. The null result makes the callers give up.
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    Placement record = placement->placement();
    // The smaller ratio keeps the whole picture inside the default box. For a box of 400 by 300, a
    // picture of 1600 by 800 gives min(0.25, 0.375) = 0.25 and so 400 by 200. A small picture is
    // enlarged by the same rule: 100 by 100 becomes 300 by 300.
    const double scale = std::min(record.length / pixelWidth, record.breadth / pixelHeight);
    record.length = uint16_t(qRound(scale * pixelWidth));
    record.breadth = uint16_t(qRound(scale * pixelHeight));
    placement->setPlacement(record);
    return placement;
}

std::shared_ptr<mw_SiteGraphic> mw_SiteGraphic::graphicSiteWithFile(const QString& path)
{
    if (path.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    const QString relative = mw_GraphicPaths::relativeToGraphicPathOfPath(path);
    // An empty relative path means that the file lies outside the collection and can't be linked.
    return relative.isEmpty() ? graphicSiteWithContentOfFile(path) : graphicSiteWithLinkOfFile(relative);
}

std::shared_ptr<mw_SiteGraphic> mw_SiteGraphic::graphicSiteWithLinkOfFile(const QString& relativePath)
{
    return CF_GUARDED(std::shared_ptr<mw_SiteGraphic>(), [&] {
        CF_FAIL_IF(relativePath.isEmpty() || QFileInfo(relativePath).suffix().isEmpty());
        const QString full = mw_GraphicPaths::graphicsPathForContentFolder(relativePath);
        // The checks and the measuring use the full path, but the parameters below keep the
        // relative one, so the site doesn't depend on where the collection lies.
        CF_FAIL_IF(full.isEmpty() || !QFileInfo::exists(full) || !isSupportImageFile(full));
        std::shared_ptr<mw_Placement> placement = placementFittedToPicture(full);
        CF_FAIL_IF(!placement);
        mw_SiteParameters parameters{kGraphic, 0, placement, {}};
        parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicPathKey), relativePath);
        parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicNameKey),
                                QFileInfo(relativePath).fileName());
        parameters.extra.insert(QLatin1StringView(kSitePropertyAlignmentKey), 255);
        return asGraphic(siteWithParameters(parameters));
    });
}

std::shared_ptr<mw_SiteGraphic> mw_SiteGraphic::graphicSiteWithContentOfFile(const QString& path)
{
    if (path.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    const QVariantMap info = col_ResourceRegistry::sharedResourceRegistry().cacheResourceForGraphicFile(path);
    // An empty map is how a failed caching shows; it is stopped here, before the key checks of
    // graphicSiteWithResourceInfo.
    if (info.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    return graphicSiteWithResourceInfo(info);
}

std::shared_ptr<mw_SiteGraphic> mw_SiteGraphic::graphicSiteWithImage(const QImage& image)
{
    if (image.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    const QVariantMap info = col_ResourceRegistry::sharedResourceRegistry().cacheResourceForImage(image);
    if (info.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    return graphicSiteWithResourceInfo(info);
}

std::shared_ptr<mw_SiteGraphic> mw_SiteGraphic::graphicSiteWithResourceInfo(const QVariantMap& info)
{
    return CF_GUARDED(std::shared_ptr<mw_SiteGraphic>(), [&] {
        // All four entries must be present before any is used; only their presence is checked, not
        // their values.
        for (const char* key : {kSitePropertyGraphicUUIDKey, kSitePropertyGraphicPathKey,
                                kSitePropertyOriginalPathKey, kSitePropertyGraphicCrcKey})
            CF_FAIL_IF(!info.contains(QLatin1StringView(key)));
        const QString cached = info.value(QLatin1StringView(kSitePropertyGraphicPathKey)).toString();
        const QString original = info.value(QLatin1StringView(kSitePropertyOriginalPathKey)).toString();
        // The cached copy is measured, but the name below comes from the original file, so the
        // site shows the name the user knows and not that of the copy.
        std::shared_ptr<mw_Placement> placement = placementFittedToPicture(cached);
        CF_FAIL_IF(!placement);
        // The whole info map becomes the extra parameters. Its original path is what
        // createSSiteWithParameters takes as the sign of a user graphic, along with the checksum
        // and UUID.
        mw_SiteParameters parameters{kGraphic, 0, placement, info};
        parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicNameKey),
                                QFileInfo(original).fileName());
        parameters.extra.insert(QLatin1StringView(kSitePropertyAlignmentKey), 255);
        return asGraphic(siteWithParameters(parameters));
    });
}

QString mw_SiteGraphic::siteTypeDescription() const
{
    static constexpr char kKey[] = "mw_SiteGraphic Type Description";
    return pf::StringTable::string(pf::StringTable::kDefault, QLatin1StringView(kKey),
                                   QLatin1StringView(kKey));
}

QString mw_SiteGraphic::siteValueDescription() const
{
    const HORef<SSite> site = modelSite();
    // The stored name is read as UTF-8; without a model site the description is empty and nothing
    // is reported.
    return site ? QString::fromUtf8(site->GetGraphic().GraphicName()) : QString();
}
