#include "merge/mrg_AddressBook.h"

#include <QSet>

namespace {

enum Field
{
    FirstName,
    LastName,
    MiddleName,
    Nickname,
    Organization,
    HomePage,
    Title,
    Suffix,
    Department,
    HomeCity,
    HomeCountry,
    HomeStreet,
    HomeZip,
    HomeState,
    WorkCity,
    WorkCountry,
    WorkStreet,
    WorkZip,
    WorkState
};

// Components of N and ADR.
enum NameComponent
{
    Family,
    Given,
    Additional,
    Prefix,
    NameSuffix
};
enum AddressComponent
{
    PostOfficeBox,
    Extended,
    Street,
    Locality,
    Region,
    PostalCode,
    Country
};

QString component(const QStringList& components, int index)
{
    return index < components.size() ? components.at(index).trimmed() : QString();
}

QString kindOf(const mrg_VCard& card)
{
    const mrg_VCardProperty* kind = card.property(QStringLiteral("KIND"));
    if (!kind)
        kind = card.property(QStringLiteral("X-ADDRESSBOOKSERVER-KIND"));
    return kind ? kind->text().trimmed().toLower() : QString();
}

QString uidOf(const mrg_VCard& card)
{
    const mrg_VCardProperty* uid = card.property(QStringLiteral("UID"));
    return uid ? uid->text().trimmed() : QString();
}

QString displayNameOf(const mrg_VCard& card)
{
    if (const mrg_VCardProperty* fn = card.property(QStringLiteral("FN"));
        fn && !fn->text().trimmed().isEmpty())
        return fn->text().trimmed();
    if (const mrg_VCardProperty* n = card.property(QStringLiteral("N"))) {
        const QStringList parts = n->components();
        return QStringList{component(parts, Given), component(parts, Family)}.join(u' ').trimmed();
    }
    if (const mrg_VCardProperty* org = card.property(QStringLiteral("ORG")))
        return component(org->components(), 0);
    return {};
}

// A member reference names a card by its UID, with or without "urn:uuid:".
QString memberUid(const QString& reference)
{
    QString uid = reference.trimmed();
    if (uid.startsWith(QLatin1String("urn:uuid:"), Qt::CaseInsensitive))
        uid = uid.mid(9);
    return uid;
}

void put(QVariantMap& record, Field field, const QString& value)
{
    if (!value.isEmpty())
        record.insert(QLatin1String(mrg_AddressBook::kAddressBookMergeFields[field]), value);
}

} // namespace

const std::array<const char*, 19> mrg_AddressBook::kAddressBookMergeFields = {
    "FirstName", "LastName",    "MiddleName", "Nickname",    "Organization", "HomePage", "Title",
    "Suffix",    "Department",  "HomeCity",   "HomeCountry", "HomeStreet",   "HomeZip",  "HomeState",
    "WorkCity",  "WorkCountry", "WorkStreet", "WorkZip",     "WorkState"};

QStringList mrg_AddressBook::mergeFields()
{
    QStringList fields;
    for (const char* field : kAddressBookMergeFields)
        fields.append(QLatin1String(field));
    return fields;
}

QVariantMap mrg_AddressBook::recordOfCard(const mrg_VCard& card)
{
    QVariantMap record;
    if (const mrg_VCardProperty* n = card.property(QStringLiteral("N"))) {
        const QStringList parts = n->components();
        put(record, FirstName, component(parts, Given));
        put(record, LastName, component(parts, Family));
        put(record, MiddleName, component(parts, Additional));
        put(record, Title, component(parts, Prefix));
        put(record, Suffix, component(parts, NameSuffix));
    }
    if (const mrg_VCardProperty* nickname = card.property(QStringLiteral("NICKNAME")))
        put(record, Nickname, nickname->listValues().value(0).trimmed());
    if (const mrg_VCardProperty* org = card.property(QStringLiteral("ORG"))) {
        const QStringList parts = org->components();
        put(record, Organization, component(parts, 0));
        put(record, Department, component(parts, 1));
    }
    if (const mrg_VCardProperty* url = card.property(QStringLiteral("URL")))
        put(record, HomePage, url->text().trimmed());
    // A later address of the same kind overwrites the earlier one's values.
    for (const mrg_VCardProperty* address : card.all(QStringLiteral("ADR"))) {
        const QStringList parts = address->components();
        const auto fill = [&](Field first) {
            put(record, Field(first + 0), component(parts, Locality));
            put(record, Field(first + 1), component(parts, Country));
            put(record, Field(first + 2), component(parts, Street));
            put(record, Field(first + 3), component(parts, PostalCode));
            put(record, Field(first + 4), component(parts, Region));
        };
        if (address->hasType(QStringLiteral("home")))
            fill(HomeCity);
        if (address->hasType(QStringLiteral("work")))
            fill(WorkCity);
    }
    return record;
}

void mrg_AddressBook::load(const QStringList& paths)
{
    QList<mrg_VCard> cards;
    QStringList problems;
    for (const QString& path : paths) {
        const mrg_VCardReader::Result read = mrg_VCardReader::readFile(path);
        cards += read.cards;
        for (const QString& problem : read.problems)
            problems.append(path + QStringLiteral(": ") + problem);
    }
    setCards(cards);
    mProblems = problems;
}

void mrg_AddressBook::setCards(const QList<mrg_VCard>& cards)
{
    mCards = cards;
    mCardIdentifiers.clear();
    mPeople.clear();
    mGroups.clear();
    mProblems.clear();
    QStringList categories;
    for (int i = 0; i < mCards.size(); ++i) {
        const mrg_VCard& card = mCards.at(i);
        const QString uid = uidOf(card);
        const QString kind = kindOf(card);
        if (kind == u"group") {
            mCardIdentifiers.append(QString());
            mGroups.append({QStringLiteral("group:") + (uid.isEmpty() ? u'#' + QString::number(i) : uid),
                            displayNameOf(card)});
            continue;
        }
        if (!kind.isEmpty() && kind != u"individual") {
            mCardIdentifiers.append(QString());
            continue;
        }
        const QString identifier =
            QStringLiteral("person:") + (uid.isEmpty() ? u'#' + QString::number(i) : uid);
        mCardIdentifiers.append(identifier);
        mPeople.append({identifier, displayNameOf(card)});
        for (const mrg_VCardProperty* property : card.all(QStringLiteral("CATEGORIES")))
            for (const QString& category : property->listValues())
                if (!category.trimmed().isEmpty() && !categories.contains(category.trimmed()))
                    categories.append(category.trimmed());
    }
    for (const QString& category : categories)
        mGroups.append({QStringLiteral("category:") + category, category});
}

QStringList mrg_AddressBook::allGroupIdentifiers() const
{
    QStringList identifiers;
    for (const Entry& group : mGroups)
        identifiers.append(group.identifier);
    return identifiers;
}

QList<int> mrg_AddressBook::membersOf(const QString& groupIdentifier) const
{
    QList<int> members;
    if (groupIdentifier.startsWith(QLatin1String("category:"))) {
        const QString category = groupIdentifier.mid(9);
        for (int i = 0; i < mCards.size(); ++i) {
            if (mCardIdentifiers.at(i).isEmpty())
                continue;
            bool member = false;
            for (const mrg_VCardProperty* property : mCards.at(i).all(QStringLiteral("CATEGORIES")))
                for (const QString& c : property->listValues())
                    member = member || c.trimmed() == category;
            if (member)
                members.append(i);
        }
        return members;
    }
    for (int g = 0; g < mCards.size(); ++g) {
        const QString uid = uidOf(mCards.at(g));
        const QString identifier =
            QStringLiteral("group:") + (uid.isEmpty() ? u'#' + QString::number(g) : uid);
        if (!mCardIdentifiers.at(g).isEmpty() || identifier != groupIdentifier)
            continue;
        for (const mrg_VCardProperty* member : mCards.at(g).all(QStringLiteral("MEMBER"))) {
            const QString wanted = memberUid(member->text());
            for (int i = 0; i < mCards.size(); ++i)
                if (!mCardIdentifiers.at(i).isEmpty() && memberUid(uidOf(mCards.at(i))) == wanted) {
                    members.append(i);
                    break;
                }
        }
        break;
    }
    return members;
}

QVariantList mrg_AddressBook::records(const QStringList& identifiers) const
{
    QList<int> people;
    for (const QString& identifier : identifiers) {
        if (identifier.startsWith(QLatin1String("person:"))) {
            if (const qsizetype index = mCardIdentifiers.indexOf(identifier); index >= 0)
                people.append(int(index));
        } else {
            people += membersOf(identifier);
        }
    }
    QVariantList result;
    for (const int index : people) {
        const QVariantMap record = recordOfCard(mCards.at(index));
        if (!record.isEmpty())
            result.append(record);
    }
    return result;
}
