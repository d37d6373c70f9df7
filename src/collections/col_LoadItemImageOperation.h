#pragma once

#include <memory>
#include <mutex>

#include <QSizeF>

#include "collections/col_Operation.h"

class col_Item;

// A thumbnail load for one item at one size; subclasses supply the work. The item keeps its pending
// operation, so the operation refers to the item without owning it: an item dropped before its load
// runs is not loaded.
class col_LoadItemImageOperation : public col_Operation
{
public:
    col_LoadItemImageOperation(std::shared_ptr<col_Item> item, const QSizeF& size);

    // Null once the item is gone.
    [[nodiscard]] std::shared_ptr<col_Item> item() const;
    void setItem(std::shared_ptr<col_Item> item);
    [[nodiscard]] QSizeF size() const;
    void setSize(const QSizeF& size);

private:
    mutable std::mutex mLock;
    std::weak_ptr<col_Item> mItem;
    QSizeF mSize;
};

// Loads a template's thumbnail into its data source's cache, moving the item's load status through
// "loading" to "complete" (also when nothing loaded).
class col_TemplateItemLoadImageOperation : public col_LoadItemImageOperation
{
public:
    using col_LoadItemImageOperation::col_LoadItemImageOperation;

protected:
    void main() override;
};
