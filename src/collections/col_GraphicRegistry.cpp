/*
 * Answers questions about the clip art from one settings map and builds collection trees over its
 * folders. A content folder is looked up in the map, joined to the graphics root and handed to
 * createCollectionForPath(), which checks it, asks the shared data source for a root collection
 * and names that root. The static path helpers need no registry, and several simply pass on to the
 * document layer. The index path functions work on a tree made earlier and match folders by their
 * paths. A missing setting is reported, and the caller gets an empty or null result.
 */
#include "collections/col_GraphicRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "collections/col_Collection.h"
#include "collections/col_GraphicCollectionDataSource.h"
#include "collections/col_GraphicItemDataSource.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "document/mw_GraphicPaths.h"
#include "foundation/CReportError.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "foundation/cf_Failure.h"
#include "model/SGraphicDataCache.h"
#include "persistence/ds_SiteGraphicSource.h"
#include "platform/Bundle.h"
#include "platform/SpecialFolders.h"
#include "platform/StringTable.h"

namespace {

QString Localized(const char* key)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromLatin1(key),
                                   QString::fromLatin1(key));
}

// The folder of a collection: its path, else the path of its file URL.
QString CollectionPath(const col_Collection& collection)
{
    const QString path = collection.propertyForKey(QLatin1StringView(col_Property::kCEPNPath)).toString();
    if (!path.isEmpty())
        return path;
    const QUrl url = collection.propertyForKey(QLatin1StringView(col_Property::kCEPNUrl)).toUrl();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

col_GraphicRegistry& col_GraphicRegistry::sharedRegistry()
{
    // Built on the first call and kept until the program ends. Designer mode is read at that
    // moment and is constant in the data source, so a later change of the preference does not
    // reach this registry.
    static col_GraphicRegistry registry(
        pf::Bundle::main().infoValue(QString::fromLatin1(kGraphicCollectionsInfoKey)).toMap(),
        PreferencesDefaultsKeysCPP::GetDesignerMode());
    return registry;
}

col_GraphicRegistry::col_GraphicRegistry(QVariantMap collectionInfo, bool designerMode)
    : mCollectionInfo(std::move(collectionInfo)),
      mDataSource(std::make_shared<col_GraphicCollectionDataSource>(
          designerMode, std::make_shared<col_GraphicItemDataSource>()))
{
    // An empty map is reported but the registry is still made: the static path helpers and
    // graphicsCollection() do not need the settings.
    if (mCollectionInfo.isEmpty())
        CReportError::ReportError(__FILE__, __LINE__);
}

col_GraphicRegistry::~col_GraphicRegistry() = default;

QString col_GraphicRegistry::graphicsPath()
{
    return mw_GraphicPaths::graphicsPath();
}

QString col_GraphicRegistry::graphicsPathForContentFolder(const QString& relative)
{
    return mw_GraphicPaths::graphicsPathForContentFolder(relative);
}

QString col_GraphicRegistry::relativeToGraphicPathOfPath(const QString& path)
{
    const QString relative = mw_GraphicPaths::relativeToGraphicPathOfPath(path);
    // An empty result gets no slash, so callers can still test it for being empty.
    return relative.isEmpty() ? QString() : u'/' + relative;
}

QString col_GraphicRegistry::absolutePathOfPath(const QString& path)
{
    return ds_SiteGraphicSource::AbsolutePathOfPath(path);
}

QString col_GraphicRegistry::composeRelativeGraphicPath(const QString& path)
{
    // A path that has the prefix already is returned unchanged, so composing twice does not double
    // it, and a null path stays null instead of becoming a bare prefix. "/Frames/a.eps" gives
    // "[**REL**]/Frames/a.eps".
    if (path.isNull() || path.startsWith(QLatin1StringView(kRelativePrefix)))
        return path;
    return QLatin1StringView(kRelativePrefix) + path;
}

QString col_GraphicRegistry::relativeToGraphicPathWithPrefixOfPath(const QString& path)
{
    return composeRelativeGraphicPath(relativeToGraphicPathOfPath(path));
}

QString col_GraphicRegistry::pathWithoutResourceID(const QString& path)
{
    return mw_GraphicPaths::pathWithoutResourceID(path);
}

QString col_GraphicRegistry::pathWithoutRelativePrefix(const QString& path)
{
    return mw_GraphicPaths::pathWithoutRelativePrefix(path);
}

bool col_GraphicRegistry::isSupportedGraphic(const QString& path)
{
    return mw_GraphicPaths::isSupportedGraphic(path);
}

bool col_GraphicRegistry::isPlaceholderPath(const QString& path)
{
    return path.contains(QLatin1StringView(kPlaceholderFolder));
}

std::optional<ns_IndexPathExt::IndexPath>
col_GraphicRegistry::indexPathToCollection(const std::shared_ptr<col_Collection>& collection,
                                           const QString& itemPath)
{
    if (!collection || itemPath.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return std::nullopt;
    }
    // For "/art/Frames/Oak/a.eps" the folder is "/art/Frames/Oak". If Frames is child 1 of the
    // given collection and Oak is child 0 of Frames, the walk appends 1, then 0, and returns {1,
    // 0}.
    const QString folder = QFileInfo(itemPath).path();
    ns_IndexPathExt::IndexPath path;
    std::shared_ptr<col_Collection> current = collection;
    while (current && !current->isLeaf()) {
        const QList<std::shared_ptr<col_Collection>> children = current->subcollections();
        std::shared_ptr<col_Collection> next;
        for (qsizetype index = 0; index < children.size(); ++index) {
            const QString childPath = CollectionPath(*children.at(index));
            if (childPath.isEmpty() || !folder.startsWith(childPath, Qt::CaseInsensitive))
                continue;
            // A sibling whose name merely begins the same way is no ancestor.
            if (folder.size() > childPath.size() && folder.at(childPath.size()) != u'/')
                continue;
            // What gets this far is the folder itself or one above it: for "/art/Frames2" the
            // child "/art/Frames" was passed over, because the next character is "2" and not a
            // slash.
            path.append(index);
            if (folder.size() == childPath.size())
                return path;
            next = children.at(index);
            break;
        }
        // Without a matching child this becomes null and ends the walk, keeping the path found so
        // far.
        current = next;
    }
    // A partial path is still an answer: it names the deepest collection found above the folder,
    // and in a tree from the graphic data source that collection lists the graphics of its
    // subfolders too. With no match among the children the result is nullopt, so the given
    // collection itself is not returned.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<ns_IndexPathExt::IndexPath>
col_GraphicRegistry::indexPathFromItemPath(const QString& itemPath,
                                           const std::shared_ptr<col_Collection>& collection)
{
    const std::optional<ns_IndexPathExt::IndexPath> folder = indexPathToCollection(collection, itemPath);
    if (!folder)
        return std::nullopt;
    const std::shared_ptr<col_Collection> holder = collection->collectionForIndexPath(*folder);
    if (!holder)
        return std::nullopt;
    const QList<std::shared_ptr<col_Item>> items = holder->items();
    // The index is the item's place in the holder's whole list. With the folder path {1, 0} and
    // the file at place 4, the result is {1, 0, 4}.
    for (qsizetype index = 0; index < items.size(); ++index) {
        const QUrl url = items.at(index)->propertyForKey(QLatin1StringView(col_Property::kCEPNUrl)).toUrl();
        if (url.toLocalFile() == itemPath)
            return ns_IndexPathExt::IndexPath(*folder) << index;
    }
    return std::nullopt;
}

QString col_GraphicRegistry::setting(const char* key) const
{
    return mCollectionInfo.value(QString::fromLatin1(key)).toString();
}

QString col_GraphicRegistry::basicShapesPath() const
{
    const QString folder = setting(kBasicShapesKey);
    const QString root = graphicsPath();
    if (folder.isEmpty() || root.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    return QDir(root).filePath(folder);
}

QString col_GraphicRegistry::basicShapeFile(const char* key) const
{
    const QString folder = basicShapesPath();
    const QString file = setting(key);
    if (folder.isEmpty() || file.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    return QDir(folder).filePath(file);
}

QString col_GraphicRegistry::preloadEPSFilePath() const
{
    return basicShapeFile(kPreloadEPSKey);
}

QString col_GraphicRegistry::basicShapeSquarePath() const
{
    return basicShapeFile(kBasicShapeSquareKey);
}

QString col_GraphicRegistry::basicShapeCirclePath() const
{
    return basicShapeFile(kBasicShapeCircleKey);
}

QString col_GraphicRegistry::basicShapeTrianglePath() const
{
    return basicShapeFile(kBasicShapeTriangleKey);
}

QString col_GraphicRegistry::defaultPhotoFramePath() const
{
    const QString path = setting(kDefaultPhotoFrameKey);
    if (path.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    // Returned as it stands in the settings, without being joined to the graphics root as the
    // basic shapes are.
    return path;
}

mw_Graphic::ImageData col_GraphicRegistry::imageOfSystem(SystemImage kind) const
{
    return CF_GUARDED(mw_Graphic::ImageData(), [&] {
        CF_FAIL_IF(mCollectionInfo.isEmpty());
        // The reserved kinds get a report of their own and then meet the next check, which refuses
        // every kind but PlacePhotoHere.
        if (kind == SystemImage::Reserved1 || kind == SystemImage::Reserved2)
            CReportError::ReportError(__FILE__, __LINE__); // defined, but no picture was ever made for it
        CF_FAIL_IF(kind != SystemImage::PlacePhotoHere);
        const QString relative = setting(kSystemImagePlacePhotoHereKey);
        const QString root = graphicsPath();
        CF_FAIL_IF(relative.isEmpty() || root.isEmpty());
        // cleanPath() resolves ".." parts before the test below: with the root "/art", a setting
        // of "../x.png" becomes "/x.png" and is refused. The slash added to the root in that test
        // keeps "/art2/x.png" from counting as part of "/art".
        const QString path = QDir::cleanPath(root + u'/' + relative);
        CF_FAIL_IF(!path.startsWith(root + u'/') || !QFileInfo(path).isFile());
        return SGraphicDataCache::Shared().ImageForPath(path);
    });
}

std::shared_ptr<col_Collection> col_GraphicRegistry::createCollectionForPath(const QString& path,
                                                                             const QString& name)
{
    return CF_GUARDED(std::shared_ptr<col_Collection>(), [&] {
        // An empty name is accepted, a null one is not; a path that leads to a file is refused
        // like a missing folder.
        CF_FAIL_IF(path.isEmpty() || name.isNull() || !QFileInfo(path).isDir());
        std::shared_ptr<col_Collection> root = mDataSource->collectionForPath(path);
        CF_FAIL_IF(!root);
        root->setName(name);
        return root;
    });
}

std::shared_ptr<col_Collection> col_GraphicRegistry::createCollectionForContentFolder(const QString& folder,
                                                                                      const QString& name)
{
    // If no path can be made for the folder, the checks in createCollectionForPath() turn the
    // empty path away.
    return createCollectionForPath(graphicsPathForContentFolder(folder), name);
}

std::shared_ptr<col_Collection> col_GraphicRegistry::contentCollection(const char* key, const char* nameKey)
{
    // The two keys do different work: key finds the folder in the settings, while nameKey finds
    // the title given to the root.
    const QString folder = setting(key);
    if (folder.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    return createCollectionForContentFolder(folder, Localized(nameKey));
}

std::shared_ptr<col_Collection> col_GraphicRegistry::graphicsCollection()
{
    return createCollectionForPath(graphicsPath(), Localized("GraphicCollectionGraphics"));
}

std::shared_ptr<col_Collection> col_GraphicRegistry::backgroundsCollection()
{
    return contentCollection(kBackgroundsKey, "GraphicCollectionBackground");
}

std::shared_ptr<col_Collection> col_GraphicRegistry::basicShapesCollection()
{
    return contentCollection(kBasicShapesKey, "GraphicCollectionBasicShapes");
}

std::shared_ptr<col_Collection> col_GraphicRegistry::bordersCollection()
{
    return contentCollection(kBordersKey, "GraphicCollectionBorder");
}

std::shared_ptr<col_Collection> col_GraphicRegistry::framesCollection()
{
    return contentCollection(kFramesKey, "GraphicCollectionFrames");
}

std::shared_ptr<col_Collection> col_GraphicRegistry::userPicturesCollection()
{
    const QString pictures = pf::SpecialFolders::pictures(false);
    // Having no Pictures folder is an ordinary case, so it is answered with null before
    // createCollectionForPath() would treat it as a failure.
    if (pictures.isEmpty() || !QFileInfo(pictures).isDir())
        return nullptr;
    return createCollectionForPath(pictures, Localized("GraphicCollectionPictures"));
}
