// The search extension of col_Collection.
#include "collections/col_Collection.h"

#include "collections/col_IndexDatabase.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "collections/col_TemplateCollectionDataSource.h"
#include "foundation/cf_Failure.h"

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Lower case without diacritics: "Café" and "cafe" compare equal.
QString folded(const QString& text)
{
    QString result;
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining &&
            c.category() != QChar::Mark_Enclosing)
            result += c;
    }
    return result.toCaseFolded();
}

} // namespace

QString col_Collection::canonicalizedSearchText(const QString& text)
{
    return text;
}

QList<col_Collection::ItemRef> col_Collection::itemsMatching(const QString& text)
{
    const QList<ItemRef> all = items();
    if (text.isEmpty())
        return all;
    if (const auto database = col_TemplateCollectionDataSource::databaseOf(*this))
        return itemsMatching(text, *database);
    const QString wanted = folded(text);
    QList<ItemRef> found;
    for (const ItemRef& item : all) {
        if (folded(item->name()).contains(wanted))
            found << item;
    }
    return found;
}

QList<col_Collection::ItemRef> col_Collection::itemsMatching(const QString& text, col_IndexDatabase& database)
{
    return CF_GUARDED(QList<ItemRef>(), [&] {
        CF_FAIL_IF(text.isEmpty());
        const QString idColumn = propertyForKey(key(col_Property::kCEPIndexDatabaseItemID)).toString();
        const QString textColumn = propertyForKey(key(col_Property::kCEPIndexDatabaseItemText)).toString();
        const QString table = propertyForKey(key(col_Property::kCEPIndexDatabaseTableName)).toString();
        CF_FAIL_IF(!col_IndexDatabase::isPlainIdentifier(idColumn) ||
                   !col_IndexDatabase::isPlainIdentifier(textColumn) ||
                   !col_IndexDatabase::isPlainIdentifier(table));
        CF_FAIL_IF(!hasProperty(key(col_Property::kCEPIndexDatabaseItemMap)));
        const auto map = col_TemplateCollectionDataSource::itemMapOf(*this);
        // Best matches first; equal ones in the index's order.
        const auto rows =
            database.query(QStringLiteral("SELECT %2 FROM %1 WHERE %3 MATCH ? "
                                          "ORDER BY relevance(matchinfo(%1, 'pcx')) DESC, rowid")
                               .arg(table, idColumn, textColumn),
                           {canonicalizedSearchText(text)});
        CF_FAIL_IF(!rows);
        QList<ItemRef> found;
        for (const QStringList& row : rows->values) {
            if (const ItemRef item = map.value(row.value(0)))
                found << item;
        }
        return found;
    });
}
