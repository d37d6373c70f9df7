/*
 * Turns a stored graphic path into image data in two stages: the path is first made absolute, with
 * clip-art paths held inside their folder, then Resolve picks a source by the path's form. A path
 * without an embedded reference goes to the shared graphic data cache; one with a reference goes
 * to the resource registry, and the result is kept in this class's own cache, guarded by mLock. A
 * failed check in a guarded step yields an empty value, which the next step checks in turn.
 */
#include "persistence/ds_SiteGraphicSource.h"

#include <mutex>
#include <string>

#include <QDir>
#include <QFileInfo>

#include "foundation/cf_Failure.h"
#include "foundation/cf_GraphicCollectionsInfo.h"
#include "foundation/cf_Url.h"
#include "model/SGraphicDataCache.h"
#include "model/SSite.h"
#include "persistence/col_ResourceRegistry.h"
#include "platform/Bundle.h"

namespace {

constexpr QLatin1StringView kEmbeddedSuffix(cf_Url::kEmbeddedGraphicSuffix);

// The part before "?ResID=" and the part from it on.
std::pair<QString, QString> SplitReference(const QString& path)
{
    // "a.jpg?ResID=7" splits into "a.jpg" and "?ResID=7"; without the marker the second part is
    // empty.
    const qsizetype at = path.indexOf(kEmbeddedSuffix);
    return at < 0 ? std::pair{path, QString()} : std::pair{path.left(at), path.mid(at)};
}

qsizetype CostOf(const mw_Graphic::ImageData& data)
{
    return std::max<qsizetype>(1, data.data.size());
}

} // namespace

ds_SiteGraphicSource& ds_SiteGraphicSource::Instance()
{
    static ds_SiteGraphicSource source;
    return source;
}

QString ds_SiteGraphicSource::InsideGraphicsFolder(const QString& relative)
{
    return CF_GUARDED(QString(), [&] {
        const QString root = QDir::cleanPath(cf_GraphicCollectionsInfo::GraphicsPath(pf::Bundle::main()));
        CF_FAIL_IF(root.isEmpty() || root == QStringLiteral("."));
        QString rest = relative;
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        const QString path = QDir::cleanPath(root + QLatin1Char('/') + rest);
        // The compared root ends in a slash, so a sibling folder does not pass: with root /art,
        // "a/../b.png" gives /art/b.png, while "../art2/b.png" gives /art2/b.png and fails. The
        // root itself fails too.
        CF_FAIL_IF(!path.startsWith(root + QLatin1Char('/')));
        return path;
    });
}

QString ds_SiteGraphicSource::AbsolutePathOfPath(const QString& path)
{
    const QLatin1StringView prefix(kRelativePathPrefix);
    if (!path.startsWith(prefix))
        return path;
    // The reference is set aside first, so only the file part is cleaned and checked against the
    // folder.
    const auto [base, reference] = SplitReference(path.mid(prefix.size()));
    const QString inside = InsideGraphicsFolder(base);
    return inside.isEmpty() ? QString() : inside + reference;
}

QUrl ds_SiteGraphicSource::URLForSite(SSite& site)
{
    return CF_GUARDED(QUrl(), [&] {
        const GraphicStruct* graphic = site.GraphicRecord();
        CF_FAIL_IF(!graphic);
        const QString stored = site.MiscGraphicPOSIXPath();
        CF_FAIL_IF(stored.isEmpty());
        QString path;
        if (graphic->userGraphicFlag != 0) {
            path = AbsolutePathOfPath(stored);
        } else {
            const auto [base, reference] = SplitReference(stored);
            if (QDir::isAbsolutePath(base)) {
                path = stored;
            } else {
                const QString inside = InsideGraphicsFolder(base);
                path = inside.isEmpty() ? QString() : inside + reference;
            }
        }
        CF_FAIL_IF(path.isEmpty());
        // fromLocalFile takes the question mark as part of the path, not as the start of a query,
        // so toLocalFile in ImageForSite gives the reference back.
        return QUrl::fromLocalFile(path);
    });
}

QString ds_SiteGraphicSource::RelativePathWithPrefixForSite(SSite& site)
{
    return CF_GUARDED(QString(), [&] {
        const QString stored = SplitReference(site.MiscGraphicPOSIXPath()).first;
        CF_FAIL_IF(stored.isEmpty());
        const QLatin1StringView prefix(kRelativePathPrefix);
        return stored.startsWith(prefix) ? stored : prefix + stored;
    });
}

mw_Graphic::ImageData ds_SiteGraphicSource::ImageForSite(SSite& site) const
{
    return CF_GUARDED(mw_Graphic::ImageData(), [&] {
        const QUrl url = URLForSite(site);
        CF_FAIL_IF(url.isEmpty());
        return Resolve(url.toLocalFile(), site.GetResourcePath());
    });
}

mw_Graphic::ImageData ds_SiteGraphicSource::ImageForPath(const QString& path,
                                                         const QString& resourcePath) const
{
    return CF_GUARDED(mw_Graphic::ImageData(), [&] {
        CF_FAIL_IF(path.isEmpty());
        return Resolve(AbsolutePathOfPath(path), resourcePath);
    });
}

mw_Graphic::ImageData ds_SiteGraphicSource::Resolve(const QString& path, const QString& resourcePath) const
{
    return CF_GUARDED(mw_Graphic::ImageData(), [&] {
        CF_FAIL_IF(path.isEmpty());
        if (!path.contains(kEmbeddedSuffix)) {
            // A relative path would be read against whatever folder the program runs in; a device or a
            // pipe could be read without end.
            CF_FAIL_IF(!QDir::isAbsolutePath(path) || !QFileInfo(path).isFile());
            return SGraphicDataCache::Shared().ImageForPath(path);
        }
        // The same reference can occur in two documents, so the document's path is part of the
        // key.
        const QString key = resourcePath + QLatin1Char('\n') + path;
        {
            // Held for the lookup alone, so a slow read does not block lookups of other graphics.
            // Two threads may then read the same graphic; the later insert replaces the earlier
            // one.
            const std::lock_guard locker(mLock);
            // Copied under the lock, since the cache owns the object and may delete it at a later
            // insert.
            if (const mw_Graphic::ImageData* cached = mEmbedded.object(key))
                return *cached;
        }
        const QUrl document = resourcePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(resourcePath);
        const QVariantMap cacheData =
            col_ResourceRegistry::sharedResourceRegistry().imageForURL(QUrl::fromLocalFile(path), document);
        // Nothing is cached for a missing graphic, so the next request searches again.
        if (cacheData.isEmpty()) {
            CReportError::ReportError(QString::fromLatin1(kMissingGraphicMessage).arg(path), __FILE__,
                                      __LINE__);
            return mw_Graphic::ImageData();
        }
        const mw_Graphic::ImageData data = mw_Graphic::GetImageData(cacheData);
        const std::lock_guard locker(mLock);
        // The cache takes ownership and deletes the object at once if its cost exceeds the limit,
        // so the local data is what is returned.
        mEmbedded.insert(key, new mw_Graphic::ImageData(data), CostOf(data));
        return data;
    });
}

void ds_SiteGraphicSource::Clear()
{
    const std::lock_guard locker(mLock);
    mEmbedded.clear();
}
