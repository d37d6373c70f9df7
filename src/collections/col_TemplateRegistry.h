#pragma once

#include <memory>

#include <QString>
#include <QVariantMap>

class col_Collection;

// Where the templates lie: the bundle setting "TemplateCollectionsInfo" names the folders of the
// blank and the predesigned templates and their search indexes, relative to the bundle's shared
// support folder. Each request builds a new tree with its own data source and index connection;
// callers keep the tree they are given.
class col_TemplateRegistry
{
public:
    static constexpr char kTemplateCollectionsInfoKey[] = "TemplateCollectionsInfo";
    static constexpr char kBlanksKey[] = "Blanks";
    static constexpr char kPredesignedKey[] = "Predesigned";
    static constexpr char kFolderKey[] = "English";
    static constexpr char kIndexKey[] = "Index";
    static constexpr char kOrderingKey[] = "subcollectionOrdering";

    // The registry of the main bundle, made on first use; null (reported) when the bundle has no
    // setting.
    static col_TemplateRegistry* sharedRegistry();
    static std::shared_ptr<col_Collection> sharedBlanksCollection();
    static std::shared_ptr<col_Collection> sharedPredesignedCollection();

    // A registry over the setting, with paths under sharedSupport and templates in the bundle at
    // bundleRoot (the main bundle's when empty).
    col_TemplateRegistry(QVariantMap templateCollectionsInfo, QString sharedSupport,
                         QString bundleRoot = QString());

    // New roots; null (reported) when the setting lacks the folder or it does not exist.
    [[nodiscard]] std::shared_ptr<col_Collection> blanksCollection() const;
    [[nodiscard]] std::shared_ptr<col_Collection> predesignedCollection() const;

    [[nodiscard]] const QVariantMap& templateCollectionsInfo() const { return mTemplateCollectionsInfo; }
    void setTemplateCollectionsInfo(const QVariantMap& info) { mTemplateCollectionsInfo = info; }

    // The path under the shared-support folder, and whether something exists there.
    [[nodiscard]] QString pathForContentItem(const QString& relativePath, bool* exists = nullptr) const;
    // A new root over the folder, with the index when indexPath names a file that opens. The resolved
    // index path is kept on the root (also when no file is there yet; the null object when none
    // was named).
    [[nodiscard]] std::shared_ptr<col_Collection>
    createCollection(const QString& folder, const QString& indexPath, const QString& name) const;

private:
    std::shared_ptr<col_Collection> rootFor(const char* treeKey, const QString& name) const;

    QVariantMap mTemplateCollectionsInfo;
    const QString mSharedSupport;
    const QString mBundleRoot;
};
