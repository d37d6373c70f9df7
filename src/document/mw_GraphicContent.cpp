/*
 * Writes a placed graphic's record into a model site, answers where its file lies and loads its
 * picture bytes. write() settles the category first and touches the site only once that has
 * succeeded. markUserGraphic() sets the flag by which relativePath() and originalPath() choose
 * between the collection and the user's own file. mw_GraphicContent reads through SDapStruct on
 * first use and keeps the bytes together with their type, so content() and contentType() share one
 * load.
 */
#include "document/mw_GraphicContent.h"

#include "document/mw_GraphicPaths.h"
#include "engine/graphics/mw_Graphic.h"
#include "foundation/CReportError.h"
#include "foundation/cf_UniformTypeId.h"
#include "foundation/col_SupportedGraphicFormats.h"
#include "model/SDapStruct.h"
#include "model/SSite.h"

namespace mw_GraphicRecord {

namespace {

constexpr int kNoCategory = 255;
constexpr int kRectangularFormats = 0x6000;
constexpr uint16_t kLinkedReference = 1;

} // namespace

bool write(SSite& site, const Values& values)
{
    const cf_AutoRef<QString> type = cf_UniformTypeId::GetFileUTI(values.inspectedFile);
    const int mask = type ? col_SupportedGraphicFormats::GetGraphicMaskUTI(*type) : -1;
    const int category = values.category
                             ? int(*values.category)
                             : (type ? col_SupportedGraphicFormats::GetGraphicCategoryUTI(*type) : -1);
    // -1 means the file's type gave no category, and it is refused like 255. A category given by
    // the caller is used even when the file's type is unknown.
    if (category < 0 || category == kNoCategory) {
        CReportError::ReportError(
            QStringLiteral("Not a graphic format that can be placed: %1").arg(values.inspectedFile), __FILE__,
            __LINE__);
        return false;
    }
    if (!site.SetMiscGraphicName(values.name) || !site.SetMiscGraphicFile(values.file)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    GraphicStruct& graphic = site.GetGraphic();
    graphic.refType = kLinkedReference;
    graphic.category = uint16_t(category);
    SiteStruct& record = site.GetSiteStruct();
    // mask is -1 for an unknown type, and -1 has both 0x6000 bits set, so the sign is tested
    // before the bits.
    if (mask > 0 && (mask & kRectangularFormats)) {
        record.internalStatus |= SSite::kBitmapGraphic;
        record.placement.type = Placement::kRectangle;
    } else {
        record.internalStatus &= uint16_t(~SSite::kBitmapGraphic);
    }
    record.alignment = values.alignment;
    // The record's derived state (alignment rules, placement type, cached drawing) follows.
    const HORef<SSite> copy = site.Clone();
    // The copy is taken after the writes above, so the attributes brought back from it are the new
    // ones.
    site.CopyGraphicAttributes(*copy);
    return true;
}

void markUserGraphic(SSite& site, const QString& originalPath)
{
    site.GetGraphic().userGraphicFlag = 1;
    (void)site.SetMiscOriginalPath(originalPath);
}

QString relativePath(const HORef<SSite>& site)
{
    if (site && site->GetGraphic().userGraphicFlag != 0)
        return QStringLiteral("");
    const QString file = site ? mw_GraphicPaths::pathWithoutResourceID(site->MiscGraphicFile()) : QString();
    if (file.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    return file;
}

QString originalPath(const HORef<SSite>& site)
{
    QString path;
    if (site) {
        path = site->GetGraphic().userGraphicFlag != 0
                   ? site->MiscOriginalPath()
                   : mw_GraphicPaths::graphicsPathForContentFolder(site->MiscGraphicFile());
    }
    if (path.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    return path;
}

bool isUserGraphic(const HORef<SSite>& site)
{
    if (!site) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return site->GetGraphic().userGraphicFlag != 0;
}

} // namespace mw_GraphicRecord

const QByteArray& mw_GraphicContent::content(const HORef<SSite>& site)
{
    // Bytes once kept win over the site passed in, so one object should serve one site.
    if (!mData.isNull() || !site)
        return mData;
    const mw_Graphic::ImageData image = SDapStruct::FindImageData(*site);
    if (image.IsEmpty())
        return mData;
    switch (image.category) {
    case mw_Graphic::kEPSCategory:
        mType = mw_GraphicRecord::kEpsContent;
        break;
    case mw_Graphic::kBitmapCategory:
        mType = mw_GraphicRecord::kBitmapContent;
        break;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        // An unknown category still has its bytes kept below; only the type falls back to 0.
        mType = 0;
        break;
    }
    mData = image.data;
    return mData;
}

int mw_GraphicContent::contentType(const HORef<SSite>& site)
{
    // Loading is what sets mType; until a load succeeds, the type given to the constructor is
    // returned.
    if (mData.isNull())
        (void)content(site);
    return mType;
}
