#include "merge/mrg_AddressBook.h"

#include <algorithm>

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

// Keeps the first card a key names.
void insertFirst(QHash<QString, int>& cards, const QString& key, int card)
{
    if (!cards.contains(key))
        cards.insert(key, card);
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

bool mrg_AddressBook::hasPostalAddress(const QVariantMap& record)
{
    static constexpr Field kPostal[] = {HomeStreet, HomeCity, HomeZip, WorkStreet, WorkCity, WorkZip};
    return std::any_of(std::begin(kPostal), std::end(kPostal), [&](Field field) {
        return !record.value(QLatin1String(kAddressBookMergeFields[field])).toString().trimmed().isEmpty();
    });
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
    // A card with a display name and no structured one (as many phones write them) is named by it.
    if (!record.contains(QLatin1String(kAddressBookMergeFields[FirstName])) &&
        !record.contains(QLatin1String(kAddressBookMergeFields[LastName]))) {
        if (const mrg_VCardProperty* fn = card.property(QStringLiteral("FN")))
            put(record, FirstName, fn->text().trimmed());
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
    // A later address of the same kind overwrites the earlier one's values. An address of no kind (a
    // phone's "other" address) fills the home fields of a card without a home address.
    const QList<const mrg_VCardProperty*> addresses = card.all(QStringLiteral("ADR"));
    const bool hasHome =
        std::any_of(addresses.begin(), addresses.end(), [](const mrg_VCardProperty* address) {
            return address->hasType(QStringLiteral("home"));
        });
    for (const mrg_VCardProperty* address : addresses) {
        const QStringList parts = address->components();
        const auto fill = [&](Field first) {
            put(record, Field(first + 0), component(parts, Locality));
            put(record, Field(first + 1), component(parts, Country));
            put(record, Field(first + 2), component(parts, Street));
            put(record, Field(first + 3), component(parts, PostalCode));
            put(record, Field(first + 4), component(parts, Region));
        };
        const bool home = address->hasType(QStringLiteral("home"));
        const bool work = address->hasType(QStringLiteral("work"));
        if (home || (!work && !hasHome))
            fill(HomeCity);
        if (work)
            fill(WorkCity);
    }
    return record;
}

bool mrg_AddressBook::load(const QStringList& paths, const std::atomic<bool>* cancelled)
{
    QList<mrg_VCard> cards;
    QStringList problems;
    for (const QString& path : paths) {
        const mrg_VCardReader::Result read = mrg_VCardReader::readFile(path, cancelled);
        if (cancelled && *cancelled)
            return false;
        cards += read.cards;
        for (const QString& problem : read.problems)
            problems.append(path + QStringLiteral(": ") + problem);
    }
    setCards(cards);
    mProblems = problems;
    return true;
}

void mrg_AddressBook::setCards(const QList<mrg_VCard>& cards)
{
    mCards = cards;
    mCardIdentifiers.clear();
    mPeople.clear();
    mGroups.clear();
    mProblems.clear();
    mPersonCards.clear();
    mPersonCardsByUid.clear();
    mGroupCards.clear();
    mCategoryMembers.clear();
    QStringList categories;
    for (int i = 0; i < mCards.size(); ++i) {
        const mrg_VCard& card = mCards.at(i);
        const QString uid = uidOf(card);
        const QString kind = kindOf(card);
        if (kind == u"group") {
            mCardIdentifiers.append(QString());
            const QString identifier =
                QStringLiteral("group:") + (uid.isEmpty() ? u'#' + QString::number(i) : uid);
            mGroups.append({identifier, displayNameOf(card)});
            insertFirst(mGroupCards, identifier, i);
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
        insertFirst(mPersonCards, identifier, i);
        insertFirst(mPersonCardsByUid, memberUid(uid), i);
        for (const mrg_VCardProperty* property : card.all(QStringLiteral("CATEGORIES"))) {
            for (const QString& value : property->listValues()) {
                const QString category = value.trimmed();
                if (category.isEmpty())
                    continue;
                QList<int>& members = mCategoryMembers[category];
                if (members.isEmpty())
                    categories.append(category);
                if (members.isEmpty() || members.constLast() != i)
                    members.append(i);
            }
        }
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

QStringList mrg_AddressBook::allPersonIdentifiers() const
{
    QStringList identifiers;
    for (const Entry& person : mPeople)
        identifiers.append(person.identifier);
    return identifiers;
}

QList<int> mrg_AddressBook::membersOf(const QString& groupIdentifier) const
{
    if (groupIdentifier.startsWith(QLatin1String("category:")))
        return mCategoryMembers.value(groupIdentifier.mid(9));
    const auto group = mGroupCards.constFind(groupIdentifier);
    if (group == mGroupCards.cend())
        return {};
    QList<int> members;
    for (const mrg_VCardProperty* member : mCards.at(*group).all(QStringLiteral("MEMBER"))) {
        if (const auto person = mPersonCardsByUid.constFind(memberUid(member->text()));
            person != mPersonCardsByUid.cend())
            members.append(*person);
    }
    return members;
}

QVariantList mrg_AddressBook::records(const QStringList& identifiers) const
{
    QList<int> people;
    for (const QString& identifier : identifiers) {
        if (identifier.startsWith(QLatin1String("person:"))) {
            if (const auto person = mPersonCards.constFind(identifier); person != mPersonCards.cend())
                people.append(*person);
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
