/*
 * Creates graphic items without reading their pictures and draws thumbnails when asked. A request
 * by item and size is first turned into an image query, a URL that names the file and carries the
 * level of detail; the cache then answers it or runs the static loader. The loader works from the
 * query alone and picks the EPS, PDF or bitmap path by the file, so cached and uncached requests
 * get their picture from the same code.
 */
#include "collections/col_GraphicItemDataSource.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>

#include "collections/col_GraphicRegistry.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "engine/graphics/cf_Eps.h"
#include "engine/graphics/cf_Image.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_UniformTypeId.h"
#include "platform/RegularFile.h"
#include "platform/TypeIdentifiers.h"

namespace {

QImage PdfThumbnail(const QString& path, int side)
{
    QFile file(path);
    if (!pf::RegularFile::open(file))
        return {};
    return cf_PdfDrawing::FirstPageImage(file.readAll(), side);
}

QImage BitmapThumbnail(const QString& path, int side)
{
    QFile file(path);
    if (!pf::RegularFile::open(file))
        return {};
    // Decoded as placed pictures are (upright, CMYK through the colour profiles), JPEG reduced while
    // decoding.
    const QByteArray bytes = file.readAll();
    QImage image = cf_Image::CreateReducedImage(bytes, cf_Image::ReductionFor(bytes, QSize(side, side)));
    // The decoded picture may still exceed the square: 300 by 200 with a side of 128 is brought to
    // 128 by 85. A smaller one is left as it is, not enlarged.
    if (!image.isNull() && (image.width() > side || image.height() > side))
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

bool col_GraphicItemDataSource::shouldCreateItemForPath(const QString& path) const
{
    const QFileInfo file(path);
    return file.isFile() && col_GraphicRegistry::isSupportedGraphic(path);
}

std::shared_ptr<col_Item> col_GraphicItemDataSource::createItemForPath(const QString& path)
{
    // shared_from_this() needs this data source to be held by a shared_ptr already; without one it
    // throws.
    auto item = col_Item::create(shared_from_this());
    item->setName(QFileInfo(path).completeBaseName());
    item->setProperty(QLatin1StringView(col_Property::kCEPNUrl), QUrl::fromLocalFile(path));
    item->setProperty(QLatin1StringView(col_Property::kCEPImageLoadStatus),
                      QString::fromLatin1(col_Property::kLoadStatusNotLoaded));
    return item;
}

QImage col_GraphicItemDataSource::cachedImageForQuery(const QUrl& query) const
{
    return mImageCache.imageForQuery(query);
}

void col_GraphicItemDataSource::cacheImage(const QImage& image, const QUrl& query)
{
    mImageCache.store(image, query);
}

QImage col_GraphicItemDataSource::imageForItem(col_Item& item, const QSizeF& size)
{
    return imageForQuery(imageQueryFor(item, size));
}

QImage col_GraphicItemDataSource::imageForQuery(const QUrl& query)
{
    return mImageCache.fetch(query, &col_GraphicItemDataSource::loadImageForQuery);
}

QImage col_GraphicItemDataSource::uncachedImageForItem(col_Item& item, const QSizeF& size)
{
    return loadImageForQuery(imageQueryFor(item, size));
}

QImage col_GraphicItemDataSource::imageForItem(col_Item&, const QVariantMap&)
{
    CReportError::ReportError(__FILE__, __LINE__);
    return {};
}

QImage col_GraphicItemDataSource::loadImageForQuery(const QUrl& query)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(query.isEmpty());
        const int side = int(sizeForLODIndex(lodIndexFromQuery(query)).width());
        QUrl file = query;
        // Dropping the query leaves the plain file URL, from which the local path is taken.
        file.setQuery(QString());
        const QString path = file.toLocalFile();
        CF_FAIL_IF(path.isEmpty());
        // EPS is tested before the type lookup, so an EPS file is drawn even where no type
        // identifier can be found for it; other files fail without one.
        if (cf_Eps::IsEPSFile(path))
            return cf_Eps::CreateCGImageFromUrl(QUrl::fromLocalFile(path), side);
        const cf_AutoRef<QString> type = cf_UniformTypeId::GetFileUTI(path);
        CF_FAIL_IF(!type);
        if (cf_UniformTypeId::TypeEqual(*type, QString::fromLatin1(pf::TypeIdentifiers::kPDF)))
            return PdfThumbnail(path, side);
        return BitmapThumbnail(path, side);
    });
}
