#pragma once

#include <memory>

#include "collections/col_FileSystemDataSource.h"

class col_GraphicItemDataSource;

// Builds the clip-art and Pictures trees: folders become subcollections, and each collection lists
// every graphic of its whole subtree. Outside designer mode, folders and files whose names begin with
// "_" are hidden (the files of a hidden folder still show in the collections above it).
class col_GraphicCollectionDataSource : public col_FileSystemDataSource
{
public:
    col_GraphicCollectionDataSource(bool designerMode, std::shared_ptr<col_GraphicItemDataSource> items);

    [[nodiscard]] const std::shared_ptr<col_GraphicItemDataSource>& itemDataSource() const
    {
        return mItemDataSource;
    }

    [[nodiscard]] bool shouldCreateCollectionForPath(const QString& path) const override;
    [[nodiscard]] bool shouldCreateItemForPath(const QString& path) const override;
    ItemRef createItemForPath(const QString& path) override;
    QList<ItemRef> itemsAtPath(const QString& path) override;

private:
    [[nodiscard]] bool isDesignerHidden(const QString& path) const;
    void collectItems(const QString& folder, QList<ItemRef>& items);

    const std::shared_ptr<col_GraphicItemDataSource> mItemDataSource;
    const bool mDesignerMode;
};
