/*
 * A list model over shared browse items: setItems replaces them all at once, and the protected
 * overrides supply the base class with identity, title, loader and accessory for a row.
 */
#pragma once

#include <memory>

#include <QList>

#include "collections/ik_BrowseModel.h"

class cp_BrowseItem;

// The chooser's grid items: one browse item per template; blank templates offer no preview button.
class cp_BrowseItemModel : public ik_BrowseModel
{
    Q_OBJECT

public:
    using ik_BrowseModel::ik_BrowseModel;

    // No entry may be null, since the row methods use the items unchecked.
    void setItems(QList<std::shared_ptr<cp_BrowseItem>> items);
    [[nodiscard]] const QList<std::shared_ptr<cp_BrowseItem>>& items() const { return mItems; }
    // Null for a row out of range.
    [[nodiscard]] std::shared_ptr<cp_BrowseItem> itemAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;

protected:
    // Here and in the overrides below, the row must lie within rowCount().
    [[nodiscard]] QString imageUID(int row) const override;
    [[nodiscard]] QString imageTitle(int row) const override;
    [[nodiscard]] Loader imageLoader(int row) const override;
    [[nodiscard]] bool offersAccessory(int row) const override;

private:
    QList<std::shared_ptr<cp_BrowseItem>> mItems;
};
