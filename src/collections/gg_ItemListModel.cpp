/*
 * Two lists are kept: all items as given, and those whose names pass the filter. New items and a
 * changed filter text both lead to arrange(), which rebuilds the second list, and every row number
 * counts in that one.
 */
#include "collections/gg_ItemListModel.h"

#include "collections/col_Item.h"

namespace {

QString Folded(const QString& text)
{
    // Form D splits "é" into "e" and a combining accent, so dropping the marks leaves the bare
    // letter.
    QString folded = text.normalized(QString::NormalizationForm_D);
    folded.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return folded;
}

} // namespace

bool gg_ItemListModel::nameMatches(const QString& name, const QString& text)
{
    return text.isEmpty() || Folded(name).contains(Folded(text), Qt::CaseInsensitive);
}

void gg_ItemListModel::setItems(QList<std::shared_ptr<col_Item>> items)
{
    mAll = std::move(items);
    arrange();
}

void gg_ItemListModel::setFilterText(const QString& text)
{
    if (text == mFilter)
        return;
    mFilter = text;
    arrange();
}

void gg_ItemListModel::arrange()
{
    // Sent while mArranged still holds the outgoing rows, before the reset cancels and forgets
    // their loads.
    emit contentWillChange(mArranged);
    beginReplaceItems();
    mArranged.clear();
    for (const auto& item : mAll)
        if (item && nameMatches(item->name(), mFilter))
            mArranged.append(item);
    endReplaceItems();
}

std::shared_ptr<col_Item> gg_ItemListModel::itemAt(int row) const
{
    return row >= 0 && row < mArranged.size() ? mArranged.at(row) : nullptr;
}

int gg_ItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mArranged.size());
}

QString gg_ItemListModel::imageUID(int row) const
{
    // at() needs a valid row; the base class stays within rowCount() when it asks.
    return mArranged.at(row)->imageUID();
}

QString gg_ItemListModel::imageTitle(int row) const
{
    return mArranged.at(row)->imageTitle();
}

ik_BrowseModel::Loader gg_ItemListModel::imageLoader(int row) const
{
    return mArranged.at(row)->imageLoaderForSize(QSizeF(kThumbnailSide, kThumbnailSide));
}
