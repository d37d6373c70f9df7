#pragma once

#include <memory>

#include <QHash>
#include <QString>

#include "collections/col_FileSystemDataSource.h"

class col_IndexDatabase;
class col_TemplateItemDataSource;

// The template trees: every category lists all the templates below it, and with a search index a
// category's templates come from the index instead of a walk of the disk. Each source has its own
// item source (and thumbnail cache) and its own index connection, used by the thread of its tree.
class col_TemplateCollectionDataSource : public col_FileSystemDataSource
{
public:
    // The index table and its two columns.
    static constexpr char kTemplateIndexTableName[] = "templates";
    static constexpr char kTemplateIndexItemID[] = "templateID";
    static constexpr char kTemplateIndexItemText[] = "templateText";

    using ItemMap = QHash<QString, std::shared_ptr<col_Item>>;
    using RowMap = QHash<qint64, std::shared_ptr<col_Item>>;

    // The database may be null; templates lie in the bundle at bundleRoot (the main bundle's when
    // empty).
    explicit col_TemplateCollectionDataSource(std::shared_ptr<col_IndexDatabase> database = {},
                                              const QString& bundleRoot = QString());
    ~col_TemplateCollectionDataSource() override;
    static std::shared_ptr<col_TemplateCollectionDataSource>
    dataSourceWithIndexDatabase(std::shared_ptr<col_IndexDatabase> database,
                                const QString& bundleRoot = QString());

    [[nodiscard]] std::shared_ptr<col_IndexDatabase> indexDatabase() const { return mIndexDatabase; }
    void setIndexDatabase(std::shared_ptr<col_IndexDatabase> database)
    {
        mIndexDatabase = std::move(database);
    }
    [[nodiscard]] const std::shared_ptr<col_TemplateItemDataSource>& itemDataSource() const
    {
        return mItemDataSource;
    }

    // As for every folder, plus the index's names (and the database when there is one).
    CollectionRef createCollectionForPath(const QString& path) override;
    // Children inherit the parent's blank-template flag.
    void setCollectionSubcollections(col_Collection& collection,
                                     const QList<CollectionRef>& subcollections) override;

    // A visible file the application opens as a document.
    [[nodiscard]] bool shouldCreateItemForPath(const QString& path) const override;
    ItemRef createItemForPath(const QString& path) override;
    // Every template in the folder's subtree (hidden entries and their subtrees left out), sorted by
    // name ignoring case.
    QList<ItemRef> itemsAtPath(const QString& path) override;
    // From the index when the collection carries a database, else from the folder.
    void loadItemsFor(col_Collection& collection) override;
    void loadItemsForUsingDatabase(col_Collection& collection, col_IndexDatabase& database);
    // Sorted by name ignoring case, with the collection's blank-template flag copied onto each.
    void setCollectionItems(col_Collection& collection, const QList<ItemRef>& items) override;

    // The item map of a collection loaded from an index; empty when it has none.
    [[nodiscard]] static ItemMap itemMapOf(const col_Collection& collection);
    // The same items by their row in the index; empty when the collection has none.
    [[nodiscard]] static RowMap rowMapOf(const col_Collection& collection);
    // The index database a collection carries; null when none.
    [[nodiscard]] static std::shared_ptr<col_IndexDatabase> databaseOf(const col_Collection& collection);

private:
    std::shared_ptr<col_TemplateItemDataSource> mItemDataSource;
    std::shared_ptr<col_IndexDatabase> mIndexDatabase;
};

Q_DECLARE_METATYPE(col_TemplateCollectionDataSource::ItemMap)
Q_DECLARE_METATYPE(col_TemplateCollectionDataSource::RowMap)
