#pragma once

#include <memory>

#include <QList>

#include "collections/ik_BrowseModel.h"

class col_Item;

// A thumbnail grid's items straight from a collection (clip art, pictures), optionally filtered by a
// text that the names must hold (ignoring case and accents).
class gg_ItemListModel : public ik_BrowseModel
{
    Q_OBJECT

public:
    // Thumbnails are asked for at this size; the grid never shows them larger.
    static constexpr int kThumbnailSide = 256;

    using ik_BrowseModel::ik_BrowseModel;

    void setItems(QList<std::shared_ptr<col_Item>> items);
    void setFilterText(const QString& text);
    [[nodiscard]] const QString& filterText() const { return mFilter; }
    // The items shown, after the filter.
    [[nodiscard]] const QList<std::shared_ptr<col_Item>>& arrangedItems() const { return mArranged; }
    [[nodiscard]] std::shared_ptr<col_Item> itemAt(int row) const;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;

    // The filter's rule: the name holds the text, ignoring case and accents.
    [[nodiscard]] static bool nameMatches(const QString& name, const QString& text);

signals:
    // Sent before the shown items are replaced, with the outgoing ones.
    void contentWillChange(const QList<std::shared_ptr<col_Item>>& outgoing);

protected:
    [[nodiscard]] QString imageUID(int row) const override;
    [[nodiscard]] QString imageTitle(int row) const override;
    [[nodiscard]] Loader imageLoader(int row) const override;

private:
    void arrange();

    QList<std::shared_ptr<col_Item>> mAll;
    QList<std::shared_ptr<col_Item>> mArranged;
    QString mFilter;
};
