#pragma once

#include <array>
#include <atomic>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "merge/mrg_VCardReader.h"

// The address book of a merge: the people and groups of one or more vCard files. People are cards
// of no kind or of kind "individual"; groups are cards of kind "group" (members by MEMBER) and the
// categories the cards name. Each person and group has an identifier that stays the same as long as
// the files do: "person:<UID>", "group:<UID>", "category:<name>" (a card without a UID is known by
// its place, "person:#<n>").
class mrg_AddressBook
{
public:
    // The merge fields of an address book, in order.
    static const std::array<const char*, 19> kAddressBookMergeFields;

    struct Entry
    {
        QString identifier;
        QString displayName;
    };

    mrg_AddressBook() = default;
    explicit mrg_AddressBook(const QList<mrg_VCard>& cards) { setCards(cards); }

    // Reads the files; what could not be read is listed in problems(). False, with nothing read, once
    // `cancelled` is raised.
    bool load(const QStringList& paths, const std::atomic<bool>* cancelled = nullptr);
    void setCards(const QList<mrg_VCard>& cards);

    [[nodiscard]] const QList<Entry>& people() const { return mPeople; }
    [[nodiscard]] const QList<Entry>& groups() const { return mGroups; }
    [[nodiscard]] const QStringList& problems() const { return mProblems; }
    [[nodiscard]] QStringList allGroupIdentifiers() const;
    [[nodiscard]] QStringList allPersonIdentifiers() const;

    // The chosen people and groups in order, a group giving all its members: a person reached twice
    // gives two records. Unknown identifiers are skipped; a person without any merge value gives none.
    [[nodiscard]] QVariantList records(const QStringList& identifiers) const;
    [[nodiscard]] static QStringList mergeFields();
    // The merge fields of one card; empty values are left out.
    [[nodiscard]] static QVariantMap recordOfCard(const mrg_VCard& card);
    // Whether a record of recordOfCard holds a street, city or postcode, at home or at work.
    [[nodiscard]] static bool hasPostalAddress(const QVariantMap& record);

private:
    [[nodiscard]] QList<int> membersOf(const QString& groupIdentifier) const;

    QList<mrg_VCard> mCards;
    // Per card: its person identifier, or empty when the card is a group.
    QStringList mCardIdentifiers;
    QList<Entry> mPeople;
    QList<Entry> mGroups;
    QStringList mProblems;
    // Lookups built with the cards, each to the first card that matches.
    QHash<QString, int> mPersonCards;      // person identifier
    QHash<QString, int> mPersonCardsByUid; // a person's UID as a group's MEMBER names it
    QHash<QString, int> mGroupCards;       // group identifier
    // Category -> the people that name it, in card order.
    QHash<QString, QList<int>> mCategoryMembers;
};
