/*
 * Builds the root collections of the blank and the predesigned templates from a settings map. The
 * two public tree methods call rootFor, which looks up the folder, index and ordering of a tree,
 * and createCollection then resolves the paths and connects folder, index and data source. A
 * folder that is missing makes the whole request fail with null, while a missing index only leaves
 * the tree without a database. The shared registry takes its settings from the main bundle and is
 * kept for the life of the process, but the trees it returns are not kept here.
 */
#include "collections/col_TemplateRegistry.h"

#include <QDir>
#include <QFileInfo>

#include "collections/col_Collection.h"
#include "collections/col_IndexDatabase.h"
#include "collections/col_Property.h"
#include "collections/col_TemplateCollectionDataSource.h"
#include "foundation/cf_Failure.h"
#include "platform/Bundle.h"
#include "platform/StringTable.h"

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

col_TemplateRegistry* col_TemplateRegistry::sharedRegistry()
{
    // A function-local static is initialized once, even with several threads calling. A failure is
    // kept as well: if the setting is missing at the first call, later calls return null without
    // trying again.
    static const std::unique_ptr<col_TemplateRegistry> registry =
        []() -> std::unique_ptr<col_TemplateRegistry> {
        return CF_GUARDED(std::unique_ptr<col_TemplateRegistry>(), [] {
            const pf::Bundle& bundle = pf::Bundle::main();
            const QVariant info = bundle.infoValue(key(kTemplateCollectionsInfoKey));
            // Compares the exact type, so a missing setting and one that is not a map both fail
            // here, before toMap() could turn them into an empty map.
            CF_FAIL_IF(info.metaType() != QMetaType::fromType<QVariantMap>());
            return std::make_unique<col_TemplateRegistry>(info.toMap(), bundle.sharedSupportPath(),
                                                          bundle.root());
        });
    }();
    return registry.get();
}

std::shared_ptr<col_Collection> col_TemplateRegistry::sharedBlanksCollection()
{
    const col_TemplateRegistry* registry = sharedRegistry();
    return registry ? registry->blanksCollection() : nullptr;
}

std::shared_ptr<col_Collection> col_TemplateRegistry::sharedPredesignedCollection()
{
    const col_TemplateRegistry* registry = sharedRegistry();
    return registry ? registry->predesignedCollection() : nullptr;
}

col_TemplateRegistry::col_TemplateRegistry(QVariantMap templateCollectionsInfo, QString sharedSupport,
                                           QString bundleRoot)
    : mTemplateCollectionsInfo(std::move(templateCollectionsInfo)), mSharedSupport(std::move(sharedSupport)),
      mBundleRoot(std::move(bundleRoot))
{}

std::shared_ptr<col_Collection> col_TemplateRegistry::blanksCollection() const
{
    auto root = rootFor(kBlanksKey, pf::StringTable::string(pf::StringTable::kDefault,
                                                            QStringLiteral("blank collection name"),
                                                            QStringLiteral("Blank Projects")));
    // Only the root is marked here; the data source passes the flag on to subcollections and items
    // when it sets them.
    if (root)
        root->setProperty(key(col_Property::kCEPIsMemberOfBlanks), true);
    return root;
}

std::shared_ptr<col_Collection> col_TemplateRegistry::predesignedCollection() const
{
    return rootFor(kPredesignedKey, pf::StringTable::string(pf::StringTable::kDefault,
                                                            QStringLiteral("predesigned collection name"),
                                                            QStringLiteral("Designed Projects")));
}

std::shared_ptr<col_Collection> col_TemplateRegistry::rootFor(const char* treeKey, const QString& name) const
{
    return CF_GUARDED(std::shared_ptr<col_Collection>(), [&] {
        // A tree that is missing or not a map becomes an empty map, so the test for an empty
        // folder below covers these cases too.
        const QVariantMap tree = mTemplateCollectionsInfo.value(key(treeKey)).toMap();
        const QString folder = tree.value(key(kFolderKey)).toString();
        CF_FAIL_IF(folder.isEmpty());
        auto root = createCollection(folder, tree.value(key(kIndexKey)).toString(), name);
        CF_FAIL_IF(!root);
        // Without an ordering the property stays unset, which differs from setting an empty list.
        const QVariant ordering = tree.value(key(kOrderingKey));
        if (ordering.isValid())
            root->setProperty(key(col_Property::kCEPSubcollectionsOrdering), ordering.toStringList());
        return root;
    });
}

// The path is returned whether or not something lies there; only exists tells. When the shared
// support folder is empty the method fails before writing to exists, so callers must initialize
// it. cleanPath() resolves dots: "T/../B" under /a/S gives /a/S/B.
QString col_TemplateRegistry::pathForContentItem(const QString& relativePath, bool* exists) const
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(mSharedSupport.isEmpty());
        const QString path = QDir::cleanPath(QDir(mSharedSupport).filePath(relativePath));
        if (exists)
            *exists = QFileInfo::exists(path);
        return path;
    });
}

std::shared_ptr<col_Collection> col_TemplateRegistry::createCollection(const QString& folder,
                                                                       const QString& indexPath,
                                                                       const QString& name) const
{
    return CF_GUARDED(std::shared_ptr<col_Collection>(), [&] {
        bool exists = false;
        const QString folderPath = pathForContentItem(folder, &exists);
        CF_FAIL_IF(!exists);
        // Declared outside the block because the resolved path is stored on the root at the end,
        // even when no database was opened.
        QString indexFile;
        std::shared_ptr<col_IndexDatabase> database;
        if (!indexPath.isEmpty()) {
            bool indexExists = false;
            indexFile = pathForContentItem(indexPath, &indexExists);
            // An index that does not open is reported by open() and the tree goes without it.
            if (indexExists)
                database = col_IndexDatabase::open(indexFile, col_IndexDatabase::Mode::ReadOnly);
        }
        // The database may be null here, and the source then reads the folder instead. The bundle
        // root goes along for the item source, which names its cached thumbnails relative to it.
        auto source = col_TemplateCollectionDataSource::dataSourceWithIndexDatabase(database, mBundleRoot);
        auto root = source->collectionForPath(folderPath);
        CF_FAIL_IF(!root);
        root->setName(name);
        // The property tells whether an index was named, not whether it opened: a path can stand
        // here while the tree has no database.
        root->setProperty(key(col_Property::kCEPIndexDatabasePath),
                          indexPath.isEmpty() ? col_PropertyOwner::nullObject() : QVariant(indexFile));
        return root;
    });
}
