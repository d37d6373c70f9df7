#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include "collections/col_PropertyOwner.h"

class col_DataSource;

// A leaf of a browsable tree: a template, a clip-art file, a photo. It knows its name and properties
// and asks its data source for its images. Always held through std::shared_ptr (create()).
class col_Item : public col_PropertyOwner, public std::enable_shared_from_this<col_Item>
{
    Q_OBJECT
public:
    using Ref = std::shared_ptr<col_Item>;

    static Ref create(std::shared_ptr<col_DataSource> dataSource = {});
    explicit col_Item(std::shared_ptr<col_DataSource> dataSource = {});
    ~col_Item() override;

    [[nodiscard]] std::shared_ptr<col_DataSource> dataSource() const;
    void setDataSource(std::shared_ptr<col_DataSource> dataSource);

    // Names compared ignoring case: the sort order of item lists.
    [[nodiscard]] int nameCaseInsensitiveCompare(const col_Item& other) const;
    static bool nameLessThan(const Ref& a, const Ref& b);

    // The data source's answers; null when the item has no source or the source made nothing.
    QImage imageForSize(const QSizeF& size);
    QImage uncachedImageForSize(const QSizeF& size);
    QImage asyncImageForSize(const QSizeF& size);
    QImage imageWithParameters(const QVariantMap& parameters);
    // imageForSize as work for another thread: made here from the item, it reads no item when it runs.
    // Null when the item has no source.
    [[nodiscard]] std::function<QImage()> imageLoaderForSize(const QSizeF& size) const;

    // What image browsers ask of an item. The identifier is made once and kept under
    // col_Property::kImageItemUIDKey.
    [[nodiscard]] QString imageUID();
    // The item's URL text, else its path, else a new UUID.
    [[nodiscard]] QString createImageUID() const;
    // imageForSize at 512 by 512.
    QImage imageRepresentation();
    // The name; an item whose name was set to nothing is reported and gives a null string.
    [[nodiscard]] QString imageTitle() const;

private:
    mutable std::mutex mSourceLock;
    std::shared_ptr<col_DataSource> mDataSource;
};
