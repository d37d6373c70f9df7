/*
 * Turns folders into collections and graphic files into items, adding the rule on "_" names to
 * what the base class accepts. Whether a file is a graphic, and how its item is made, is left to
 * the item data source it was given. An item list is gathered by walking the subtree depth first,
 * so a subfolder's graphics stand where the subfolder does among its folder's entries.
 */
#include "collections/col_GraphicCollectionDataSource.h"

#include <QDir>
#include <QFileInfo>

#include "collections/col_GraphicItemDataSource.h"

col_GraphicCollectionDataSource::col_GraphicCollectionDataSource(
    bool designerMode, std::shared_ptr<col_GraphicItemDataSource> items)
    : mItemDataSource(std::move(items)), mDesignerMode(designerMode)
{}

bool col_GraphicCollectionDataSource::isDesignerHidden(const QString& path) const
{
    return !mDesignerMode && QFileInfo(path).fileName().startsWith(u'_');
}

bool col_GraphicCollectionDataSource::shouldCreateCollectionForPath(const QString& path) const
{
    return col_FileSystemDataSource::shouldCreateCollectionForPath(path) && !isDesignerHidden(path);
}

bool col_GraphicCollectionDataSource::shouldCreateItemForPath(const QString& path) const
{
    return col_FileSystemDataSource::shouldCreateItemForPath(path) &&
           mItemDataSource->shouldCreateItemForPath(path) && !isDesignerHidden(path);
}

col_FileSystemDataSource::ItemRef col_GraphicCollectionDataSource::createItemForPath(const QString& path)
{
    return mItemDataSource->createItemForPath(path);
}

QList<col_FileSystemDataSource::ItemRef> col_GraphicCollectionDataSource::itemsAtPath(const QString& path)
{
    QList<ItemRef> items;
    collectItems(path, items);
    return items;
}

void col_GraphicCollectionDataSource::collectItems(const QString& folder, QList<ItemRef>& items)
{
    // Hidden entries are left out with everything below them; "_" folders and packages are walked.
    const QDir dir(folder);
    for (const QString& name : visibleEntries(folder)) {
        const QString path = dir.filePath(name);
        const QFileInfo entry(path);
        // A linked folder is not walked, so a link back to a parent cannot cause endless
        // recursion; it also fails the item test, which wants a file.
        if (entry.isDir() && !entry.isSymLink())
            collectItems(path, items);
        else if (shouldCreateItemForPath(path))
            if (ItemRef item = createItemForPath(path))
                items.append(std::move(item));
    }
}
