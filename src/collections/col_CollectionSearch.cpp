// The search extension of col_Collection.
#include "collections/col_Collection.h"

#include <algorithm>
#include <vector>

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

// The index query of a collection's search: the numbers of the matching rows with how well each matches
// (reading the numbers alone leaves the rows' text unread); empty when the collection's table or column
// names are no plain identifiers.
QString searchStatement(const col_Collection& collection)
{
    const QString textColumn =
        collection.propertyForKey(key(col_Property::kCEPIndexDatabaseItemText)).toString();
    const QString table = collection.propertyForKey(key(col_Property::kCEPIndexDatabaseTableName)).toString();
    if (!col_IndexDatabase::isPlainIdentifier(textColumn) || !col_IndexDatabase::isPlainIdentifier(table))
        return QString();
    return QStringLiteral("SELECT docid, relevance(matchinfo(%1, 'pcx')) FROM %1 WHERE %2 MATCH ?")
        .arg(table, textColumn);
}

// A collection searched through an index: where its finds go, and its items by row.
struct IndexedMember
{
    qsizetype slot;
    col_TemplateCollectionDataSource::RowMap rows;
};

// Runs the search once and hands each row's item to every member that holds it, best matches first and
// equal ones in the index's order.
bool searchIndex(col_IndexDatabase& database, const QString& statement, const QString& text,
                 const std::vector<IndexedMember>& members, QList<QList<col_Collection::ItemRef>>& found)
{
    auto rows = database.queryScored(statement, {col_Collection::canonicalizedSearchText(text)});
    if (!rows)
        return false;
    std::sort(rows->begin(), rows->end(), [](const auto& a, const auto& b) {
        return a.score != b.score ? a.score > b.score : a.row < b.row;
    });
    for (const col_IndexDatabase::ScoredRow& row : *rows)
        for (const IndexedMember& member : members) {
            const auto item = member.rows.constFind(row.row);
            if (item != member.rows.cend())
                found[member.slot] << *item;
        }
    return true;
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
        CF_FAIL_IF(!col_IndexDatabase::isPlainIdentifier(
            propertyForKey(key(col_Property::kCEPIndexDatabaseItemID)).toString()));
        const QString statement = searchStatement(*this);
        CF_FAIL_IF(statement.isEmpty());
        CF_FAIL_IF(!hasProperty(key(col_Property::kCEPIndexDatabaseItemMap)));
        QList<QList<ItemRef>> found(1);
        CF_FAIL_IF(!searchIndex(database, statement, text,
                                {{0, col_TemplateCollectionDataSource::rowMapOf(*this)}}, found));
        return found.first();
    });
}

QList<col_Collection::ItemRef> col_Collection::itemsMatching(const QList<Ref>& collections,
                                                             const QString& text)
{
    return CF_GUARDED(QList<ItemRef>(), [&] {
        // What each collection finds, joined in order at the end.
        QList<QList<ItemRef>> found(collections.size());
        // The collections searched through one index with one statement.
        struct Group
        {
            std::shared_ptr<col_IndexDatabase> database;
            QString statement;
            std::vector<IndexedMember> members;
        };
        std::vector<Group> groups;
        for (qsizetype slot = 0; slot < collections.size(); ++slot) {
            const Ref& collection = collections.at(slot);
            if (!collection)
                continue;
            // Loads the items, and with an index the item maps.
            found[slot] = collection->items();
            if (text.isEmpty())
                continue;
            const auto database = col_TemplateCollectionDataSource::databaseOf(*collection);
            const QString statement = database ? searchStatement(*collection) : QString();
            if (statement.isEmpty() ||
                !col_IndexDatabase::isPlainIdentifier(
                    collection->propertyForKey(key(col_Property::kCEPIndexDatabaseItemID)).toString()) ||
                !collection->hasProperty(key(col_Property::kCEPIndexDatabaseItemMap))) {
                found[slot] = collection->itemsMatching(text);
                continue;
            }
            found[slot].clear();
            auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& candidate) {
                return candidate.database == database && candidate.statement == statement;
            });
            if (group == groups.end())
                group = groups.insert(groups.end(), Group{database, statement, {}});
            group->members.push_back({slot, col_TemplateCollectionDataSource::rowMapOf(*collection)});
        }
        for (const Group& group : groups)
            searchIndex(*group.database, group.statement, text, group.members, found);
        QList<ItemRef> joined;
        for (const QList<ItemRef>& part : found)
            joined += part;
        return joined;
    });
}
