/*
 * Turns template files into items and finds thumbnails for them. A request becomes a query, the
 * template's URL with a level of detail or parameters added, and that query is both the cache key
 * and the input of the loader. Size queries go through loadImageForQuery, which reads a stored
 * picture according to the file's type; parameter queries go through loadImageForQueryEx, which
 * can also use or create a resource document on disk. Both kinds share mImageCache. The
 * asynchronous path only queues an operation, whose image is found in the cache by a later
 * request. Failed checks end in the CF_GUARDED blocks and come back as null or empty values.
 */
#include "collections/col_TemplateItemDataSource.h"

#include <mutex>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "collections/col_Item.h"
#include "collections/col_LoadItemImageOperation.h"
#include "collections/col_OperationQueue.h"
#include "collections/col_ParameterKey.h"
#include "collections/col_Property.h"
#include "collections/mw_AppOperationQueue.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_FileManager.h"
#include "foundation/cf_UniformTypeId.h"
#include "foundation/ds_BufferedFile.h"
#include "foundation/ns_URLExt.h"
#include "model/SDapResourceModelData.h"
#include "model/dm_MWModel.h"
#include "persistence/SXMLResourceDocFormatter.h"
#include "persistence/SXMLThumbnailParser.h"
#include "persistence/corvane/cxd_Document.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/legacy/SDapResParser.h"
#include "persistence/xml_Document.h"
#include "platform/Bundle.h"
#include "platform/DocumentTypes.h"
#include "platform/MacRoman.h"
#include "platform/TypeIdentifiers.h"

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

using pf::TypeIdentifiers::equal;

QString localPathOfQuery(const QUrl& query)
{
    return query.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toLocalFile();
}

} // namespace

col_TemplateItemDataSource::col_TemplateItemDataSource(const QString& bundleRoot)
    : mBundleRoot(bundleRoot.isEmpty() ? pf::Bundle::main().root() : bundleRoot),
      mImageCache(kImageCacheBudget)
{}

col_TemplateItemDataSource::~col_TemplateItemDataSource() = default;

bool col_TemplateItemDataSource::shouldCreateItemForPath(const QString& path) const
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir() &&
           !pf::DocumentTypes::main().typeForUrl(QUrl::fromLocalFile(path)).isEmpty();
}

// The source must already be owned by a shared_ptr, since shared_from_this() throws otherwise.
// completeBaseName() cuts at the last dot only, so "Plan.v2.abc" is named "Plan.v2".
std::shared_ptr<col_Item> col_TemplateItemDataSource::createItemForPath(const QString& path)
{
    auto item = col_Item::create(shared_from_this());
    item->setName(QFileInfo(path).completeBaseName());
    item->setProperty(key(col_Property::kCEPNUrl), QUrl::fromLocalFile(path));
    item->setProperty(key(col_Property::kCEPImageLoadStatus), key(col_Property::kLoadStatusNotLoaded));
    return item;
}

QImage col_TemplateItemDataSource::imageForItem(col_Item& item, const QSizeF& size)
{
    return imageForQuery(imageQueryFor(item, size));
}

// Meant for size queries: on a miss the cache calls loadImageForQuery, which needs a level of
// detail in the query. Parameter queries have their own loader, see loadImageForQueryEx.
QImage col_TemplateItemDataSource::imageForQuery(const QUrl& query)
{
    return mImageCache.fetch(query, [this](const QUrl& named) { return loadImageForQuery(named); });
}

// Neither looks in the cache nor stores the result there, so each call reads the file again.
QImage col_TemplateItemDataSource::uncachedImageForItem(col_Item& item, const QSizeF& size)
{
    return loadImageForQuery(imageQueryFor(item, size));
}

// A null result means "not cached yet" and not that the template has no thumbnail; a load has then
// been requested unless one was already under way.
QImage col_TemplateItemDataSource::asyncImageForItem(col_Item& item, const QSizeF& size)
{
    if (QImage cached = cachedImageForQuery(imageQueryFor(item, size)); !cached.isNull())
        return cached;
    asyncLoadImageForItem(item, size);
    return {};
}

void col_TemplateItemDataSource::asyncLoadImageForItem(col_Item& item, const QSizeF& size)
{
    // The monitor makes the test for a pending operation and the storing of a new one a single
    // step. Without it two threads could both find none and queue the same load twice.
    const std::lock_guard lock(item.monitor());
    const QString operationKey = key(col_Property::kCEPImageLoadOperation);
    const auto pending = item.propertyForKey(operationKey).value<std::shared_ptr<col_Operation>>();
    // One operation per item at a time, whatever size it was asked for. A finished or cancelled
    // one does not block a new load and is replaced below.
    if (pending && !pending->isFinished() && !pending->isCancelled())
        return;
    item.setProperty(key(col_Property::kCEPImageLoadStatus), key(col_Property::kLoadStatusPendingLoad));
    // The variable has the base pointer type on purpose: QVariant keeps the exact type it is
    // given, and the lookup above asks for shared_ptr<col_Operation>. Stored as a pointer to the
    // derived class, the operation would not be found again.
    std::shared_ptr<col_Operation> operation =
        std::make_shared<col_TemplateItemLoadImageOperation>(item.shared_from_this(), size);
    item.setProperty(operationKey, QVariant::fromValue(operation));
    mw_AppOperationQueue::sharedQueue().addOperation(operation);
}

void col_TemplateItemDataSource::loadCacheWithImageForItem(col_Item& item, const QSizeF& size)
{
    CF_GUARDED_VOID([&] {
        const QUrl query = imageQueryFor(item, size);
        const QImage image = loadImageForQuery(query);
        // Leaves before caching, so a failed load puts no null image under the query and a later
        // request can try again.
        CF_FAIL_IF(image.isNull());
        cacheImage(image, query);
    });
}

QImage col_TemplateItemDataSource::imageForItem(col_Item& item, const QVariantMap& parameters)
{
    return CF_GUARDED(QImage(), [&] {
        // Without parameters the query would be the plain URL, which names no particular picture,
        // so such a request fails before it reaches the cache.
        CF_FAIL_IF(parameters.isEmpty());
        const QUrl query = imageQueryFor(item, parameters);
        CF_FAIL_IF(query.isEmpty());
        return mImageCache.fetch(query, [this](const QUrl& named) { return loadImageForQueryEx(named); });
    });
}

QUrl col_TemplateItemDataSource::imageQueryFor(const col_Item& item, const QVariantMap& parameters)
{
    return CF_GUARDED(QUrl(), [&] {
        const QUrl url = item.propertyForKey(key(col_Property::kCEPNUrl)).toUrl();
        CF_FAIL_IF(url.isEmpty());
        return parameters.isEmpty() ? url : ns_URLExt::urlByAppendingQueryKeyValues(url, parameters);
    });
}

QImage col_TemplateItemDataSource::cachedImageForQuery(const QUrl& query) const
{
    return mImageCache.imageForQuery(query);
}

void col_TemplateItemDataSource::cacheImage(const QImage& image, const QUrl& query)
{
    mImageCache.store(image, query);
}

// Goes from query to level of detail, to pixel size, to path and type, and then lets
// readStoredThumbnail pick the reader. That method has no guard of its own: its failed checks end
// in the guard here.
QImage col_TemplateItemDataSource::loadImageForQuery(const QUrl& query)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(query.isEmpty());
        const QSizeF size = sizeForLODIndex(lodIndexFromQuery(query));
        // QSizeF::isEmpty() is true as soon as one side is zero or less, so a side of 0 never
        // reaches the readers. Only the width is passed on, as the side of a square.
        CF_FAIL_IF(size.isEmpty());
        const QString path = localPathOfQuery(query);
        const cf_AutoRef<QString> type = cf_UniformTypeId::GetFileUTI(path);
        CF_FAIL_IF(!type || type->isEmpty());
        return readStoredThumbnail(path, *type, int(size.width()));
    });
}

// One branch for each file type, and a null image for other types. Only the first branch falls
// back to larger stored levels; the other two return what the document gives for the side asked.
QImage col_TemplateItemDataSource::readStoredThumbnail(const QString& path, const QString& type, int side)
{
    if (equal(type, QLatin1String(cf_UniformTypeId::kUTTypeTorvelV1XML))) {
        const SXMLThumbnailParser parser(QUrl::fromLocalFile(path));
        if (QImage exact = parser.GetThumbnailWithDimensions(std::uint32_t(side)); !exact.isNull())
            return exact;
        // Documents usually store only their largest level: a smaller one is made from a larger.
        for (const int larger : sLODDimensions) {
            if (larger <= side)
                continue;
            const QImage stored = parser.GetThumbnailWithDimensions(std::uint32_t(larger));
            // The first larger level found in the order of sLODDimensions wins. The aspect ratio
            // is kept, so side is a limit for both edges: a stored 512 x 384 picture asked for at
            // 128 becomes 128 x 96.
            if (!stored.isNull())
                return stored.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return {};
    }
    if (equal(type, QLatin1String(cf_UniformTypeId::kUTTypeCorvaneV1XML))) {
        const std::unique_ptr<cxd_Document> document = cxd_Document::Create(path);
        CF_FAIL_IF(!document);
        const cf_AutoRef<QImage> thumbnail = document->GetThumbnail(side);
        return thumbnail ? *thumbnail : QImage();
    }
    if (equal(type, QLatin1String(cf_UniformTypeId::kUTTypeMosswickLegacyBin))) {
        ds_BufferedFile file(QUrl::fromLocalFile(path), ds_FileRegistry::kLegacyPageSize);
        const QString baseName = QFileInfo(path).completeBaseName();
        // The parser takes the name as bytes. MacRoman comes first, and Latin-1 stands in when the
        // base name cannot be encoded that way.
        const QByteArray name = pf::MacRoman::encode(baseName).value_or(baseName.toLatin1());
        SDapResParser::Records records;
        {
            // Held for the parse alone; the thumbnail is taken from the first record after the
            // lock is released.
            const std::lock_guard lock(mLegacyParseLock);
            SDapResParser parser(file);
            CF_FAIL_IF(parser.Parse(records, true, true, &name, 1) != 0);
        }
        return records.empty() ? QImage() : records.front()->GetCGThumbnail(std::int16_t(side));
    }
    return {};
}

// Tries three places in order of cost: the template itself, the resource document cached on disk,
// and last a newly generated one. The last step is slow, since it builds the whole model, and runs
// only when the query asks for it.
QImage col_TemplateItemDataSource::loadImageForQueryEx(const QUrl& query)
{
    return CF_GUARDED(QImage(), [&] {
        const QString path = localPathOfQuery(query);
        const cf_AutoRef<QString> type = cf_UniformTypeId::GetFileUTI(path);
        CF_FAIL_IF(!type || !equal(*type, QLatin1String(cf_UniformTypeId::kUTTypeTorvelV1XML)));
        const QVariantMap parameters = ns_URLExt::queryKeyValues(query);
        const QString thumbnailId = parameters.value(key(col_ParameterKey::kThumbnailId)).toString();
        const QString imageId = parameters.value(key(col_ParameterKey::kImageId)).toString();
        const QUrl url = QUrl::fromLocalFile(path);

        QImage image = SXMLThumbnailParser(url).GetThumbnailImage(thumbnailId, imageId, false);
        if (!image.isNull())
            return image;
        const QString cachePath = resourceCachePathForPath(path);
        CF_FAIL_IF(cachePath.isEmpty());
        // An existing cache file settles the request: its answer is returned even when null, and
        // nothing is generated again.
        if (QFileInfo::exists(cachePath))
            return SXMLThumbnailParser(QUrl::fromLocalFile(cachePath))
                .GetThumbnailImage(thumbnailId, imageId, false);
        const QString flag =
            parameters.value(key(col_ParameterKey::kShouldAutogenerateThumbnailImageFlag)).toString();
        // Generation has to be asked for: "1" or "true" in any case allows it, while a missing
        // parameter reads as an empty string and gives a null image.
        if (flag != QLatin1String("1") && flag.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
            return QImage();

        const QByteArray bytes = generateResourceDocumentDataForLayout(url);
        CF_FAIL_IF(bytes.isEmpty());
        // QSaveFile writes to a temporary file and puts it in place on commit(). As the mere
        // existence of the cache file settles later requests, a half-written one must not appear
        // under this name.
        QSaveFile file(cachePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            CReportError::ReportError(file.errorString(), __FILE__, __LINE__);
            return QImage();
        }
        // Parsed from the bytes in memory, which saves reading back the file just written.
        image = SXMLThumbnailParser(bytes).GetThumbnailImage(thumbnailId, imageId, false);
        CF_FAIL_IF(image.isNull());
        return image;
    });
}

QString col_TemplateItemDataSource::resourceCachePathForPath(const QString& path) const
{
    return CF_GUARDED(QString(), [&] {
        const QString caches = cf_FileManager::Instance().GetAppCachesFolderForCurrentUser();
        CF_FAIL_IF(caches.isEmpty());
        // Both paths are made canonical, with symbolic links resolved, so that the prefix test
        // compares like with like. canonicalPath() is empty for a folder that does not exist.
        const QString root = QDir(mBundleRoot).canonicalPath();
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        // The added slash keeps a sibling out: with the root /a/App, the path /a/App2/x does not
        // match.
        CF_FAIL_IF(root.isEmpty() || canonical.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')));
        // Skips the root and its slash: with the root /a/App (6 characters), mid(7) turns
        // /a/App/T/b.x into T/b.x. Being relative, the name does not depend on where the bundle
        // lies.
        const QString relative = canonical.mid(root.size() + 1);
        QString extension = pf::TypeIdentifiers::preferredExtension(
            QLatin1String(cf_UniformTypeId::kUTTypeTorvelResourceDocument));
        if (extension.isEmpty())
            extension = QString::fromLatin1(kResourceDocumentExtension);
        // The path as UTF-16 code units in the machine's order, then what tells one version of the
        // template from another.
        QByteArray digested(reinterpret_cast<const char*>(relative.utf16()), relative.size() * 2);
        // The line breaks keep the fields apart; without them size 12 with time 3 would digest
        // like size 1 with time 23. MD5 serves here to make a short file name of 32 hex digits.
        digested += '\n' + QByteArray::number(info.size()) + '\n' +
                    QByteArray::number(info.lastModified().toMSecsSinceEpoch());
        const QByteArray digest = QCryptographicHash::hash(digested, QCryptographicHash::Md5).toHex();
        return QDir(caches).filePath(QString::fromLatin1(digest) + QLatin1Char('.') + extension);
    });
}

QByteArray col_TemplateItemDataSource::generateResourceDocumentDataForLayout(const QUrl& url)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(url.isEmpty());
        // Read for its pictures alone: the parsed text stays with this read, which may run on a worker.
        ds_FileRegistry::ParsedDocument parsed;
        const std::unique_ptr<dm_MWModel> model =
            ds_FileRegistry::Instance().MakeModel(url, 0, 0, QString(), nullptr, nullptr, &parsed);
        CF_FAIL_IF(!model);
        const std::unique_ptr<xml_Document> document =
            ds_FileRegistry::Instance().CreateXMLDocumentRootForModel(*model);
        CF_FAIL_IF(!document);
        // Format() fills the document created above, so the bytes can be taken only after it.
        SXMLResourceDocFormatter(document.get()).Format(*model, SXMLResourceDocFormatter::kThumbnails);
        QByteArray bytes = document->getDataRef();
        CF_FAIL_IF(bytes.isEmpty());
        return bytes;
    });
}
