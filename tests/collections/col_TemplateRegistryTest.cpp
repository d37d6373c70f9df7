/*
 * Checks how template trees are built from folders on disk and from a search index, and what
 * searching them finds. The fixture fills a temporary bundle with files, writes an index beside
 * them and gives the registry a settings map for each tree. The tests ask the registry for a tree,
 * step down to a category by name and compare names, flags and hits. Trees are read on request, so
 * a test can change files or settings after the fixture is ready. The last test uses the shared
 * registry and the shipped templates, so its counts must follow that content.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "CollectionTestSupport.h"
#include "TemplateFixtures.h"
#include "collections/col_IndexDatabase.h"
#include "collections/col_Property.h"
#include "collections/col_TemplateCollectionDataSource.h"
#include "collections/col_TemplateRegistry.h"

using namespace coltest;

namespace {

// Makes the settings map of one tree. A null index leaves the "Index" key out altogether, which is
// how a tree without an index is described; the test is for null, so an empty but non-null string
// would still be stored.
QVariantMap tree(const QString& folder, const QString& index, const QStringList& ordering = {})
{
    QVariantMap map{{QStringLiteral("English"), folder}};
    if (!index.isNull())
        map.insert(QStringLiteral("Index"), index);
    if (!ordering.isEmpty())
        map.insert(QStringLiteral("subcollectionOrdering"), ordering);
    return map;
}

// Looks only at direct subcollections and returns the first of that name, or a null reference. The
// tests use the result without checking it, so they must pass names that the tree has.
col_Collection::Ref child(const col_Collection::Ref& parent, const QString& name)
{
    for (const auto& collection : parent->subcollections())
        if (collection->name() == name)
            return collection;
    return {};
}

// A bundle with blank templates (no index) and predesigned ones (with an index).
class TemplateRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QByteArray bytes = nativeTemplate(QString());
        // The accented name needs the UTF-8 conversion below. Under Blanks, the file in the dot
        // folder and the text file are there to be left out, which leaves three templates: the two
        // below Cards and the address label.
        for (const char* file : {"Blanks/Cards/Birthday/Funny/card.plwx", "Blanks/Cards/Café Menu.plwx",
                                 "Blanks/Labels/address.plwx", "Blanks/Labels/.hidden/skip.plwx",
                                 "Blanks/Labels/readme.txt", "Predesigned/Birthday/Funny/card.plwx",
                                 "Predesigned/Birthday/plain.plwx", "Predesigned/Birthday/roses.plwx",
                                 "Predesigned/Birthdays/x.plwx", "Predesigned/Holiday/snow.plwx"})
            writeFile(shared(QString::fromUtf8(file)), bytes);
        // Each entry pairs an identifier, the path below the tree's folder, with the words a
        // search can hit. "birthday" stands three times in the text for roses and once each for
        // card and plain, which the ranking test relies on. The last identifier climbs two levels
        // from Holiday and so ends outside Predesigned.
        writeIndex(shared(QStringLiteral("Predesigned.index")),
                   {{"Birthday/Funny/card.plwx", "funny cake birthday"},
                    {"Birthday/plain.plwx", "birthday"},
                    {"Birthday/roses.plwx", "birthday roses for a birthday birthday party"},
                    {"Birthdays/x.plwx", "birthday party"},
                    {"Holiday/snow.plwx", "snowman winter holiday o'brien"},
                    {"Holiday/../../escape.plwx", "holiday"}});
        // The ordering names Labels alone: a listed category comes first and the others follow it,
        // so Cards comes second although it sorts before Labels.
        mRegistry = std::make_unique<col_TemplateRegistry>(
            QVariantMap{{QStringLiteral("Blanks"), tree(QStringLiteral("Blanks"), QString(), {"Labels"})},
                        {QStringLiteral("Predesigned"),
                         tree(QStringLiteral("Predesigned"), QStringLiteral("Predesigned.index"))}},
            shared(QString()), mBundle.path());
    }

    QString shared(const QString& relative) const
    {
        return QDir(mBundle.path() + QStringLiteral("/SharedSupport")).filePath(relative);
    }

    // Declared before the registry, so it is destroyed after it and the folder outlives the object
    // that reads from it.
    QTemporaryDir mBundle;
    std::unique_ptr<col_TemplateRegistry> mRegistry;
};

} // namespace

TEST_F(TemplateRegistryTest, BlanksWithoutIndexWalkTheDisk)
{
    const auto blanks = mRegistry->blanksCollection();
    ASSERT_TRUE(blanks);
    EXPECT_EQ(blanks->name(), QStringLiteral("Blank Projects"));
    // Without an index the lookup of its path gives the null object, which has to be recognised
    // through isNullObject.
    EXPECT_TRUE(
        col_PropertyOwner::isNullObject(blanks->propertyForKey(key(col_Property::kCEPIndexDatabasePath))));
    EXPECT_EQ(names(blanks->subcollections()), (QStringList{"Labels", "Cards"}));
    // A category lists every template below it, sorted; the root every template of the tree.
    EXPECT_EQ(names(child(blanks, "Cards")->items()), (QStringList{"Café Menu", "card"}));
    EXPECT_EQ(names(child(blanks, "Labels")->items()), QStringList{"address"});
    // Two templates below Cards and one below Labels.
    EXPECT_EQ(blanks->items().size(), 3);

    // Search by name, ignoring case and diacritics.
    EXPECT_EQ(names(child(blanks, "Cards")->itemsMatching(QStringLiteral("CAFE"))), QStringList{"Café Menu"});
    // Empty text is no filter: the search gives the whole category.
    EXPECT_EQ(child(blanks, "Cards")->itemsMatching(QString()).size(), 2);
    EXPECT_TRUE(child(blanks, "Cards")->itemsMatching(QStringLiteral("zebra")).isEmpty());
}

TEST_F(TemplateRegistryTest, BlankFlagCoversTheBlankTreeOnly)
{
    const auto blanks = mRegistry->blanksCollection();
    const auto cards = child(blanks, "Cards");
    EXPECT_TRUE(cards->propertyForKey(key(col_Property::kCEPIsMemberOfBlanks)).toBool());
    // The flag is expected at each level: on a category, on one nested inside it and on the
    // templates that the outer one gathers.
    EXPECT_TRUE(child(cards, "Birthday")->propertyForKey(key(col_Property::kCEPIsMemberOfBlanks)).toBool());
    for (const auto& item : cards->items())
        EXPECT_TRUE(item->propertyForKey(key(col_Property::kCEPIsMemberOfBlanks)).toBool());

    const auto predesigned = mRegistry->predesignedCollection();
    const auto birthday = child(predesigned, "Birthday");
    // Asks whether the property exists, not whether it is false: outside the blank tree the flag
    // is absent.
    EXPECT_FALSE(birthday->hasProperty(key(col_Property::kCEPIsMemberOfBlanks)));
    for (const auto& item : birthday->items())
        EXPECT_FALSE(item->hasProperty(key(col_Property::kCEPIsMemberOfBlanks)));

    // Each request builds a tree of its own.
    EXPECT_NE(mRegistry->blanksCollection(), blanks);
    EXPECT_NE(child(mRegistry->blanksCollection(), "Cards"), cards);
}

TEST_F(TemplateRegistryTest, CategoriesListTheirTemplatesFromTheIndex)
{
    const auto predesigned = mRegistry->predesignedCollection();
    ASSERT_TRUE(predesigned);
    EXPECT_EQ(predesigned->propertyForKey(key(col_Property::kCEPIndexDatabasePath)).toString(),
              shared(QStringLiteral("Predesigned.index")));
    EXPECT_TRUE(predesigned->items().isEmpty()); // the root has no identifier prefix of its own
    const auto birthday = child(predesigned, "Birthday");
    // The category takes the identifiers that start with its own path and a slash.
    // "Birthday/Funny/card.plwx" therefore counts for Birthday as well as for Funny, while
    // "Birthdays/x.plwx" does not, although its folder name starts with the same letters.
    EXPECT_EQ(names(birthday->items()), (QStringList{"card", "plain", "roses"}));
    EXPECT_EQ(names(child(birthday, "Funny")->items()), QStringList{"card"});
    EXPECT_EQ(names(child(predesigned, "Birthdays")->items()), QStringList{"x"});
    // An identifier that climbs out of the tree makes no item.
    EXPECT_EQ(names(child(predesigned, "Holiday")->items()), QStringList{"snow"});
    // The item map of the category holds the same three templates as its item list.
    EXPECT_EQ(col_TemplateCollectionDataSource::itemMapOf(*birthday).size(), 3);
}

TEST_F(TemplateRegistryTest, IndexSearchRanksAndTakesAnyTextSafely)
{
    const auto predesigned = mRegistry->predesignedCollection();
    const auto birthday = child(predesigned, "Birthday");
    // Most of the table's hits first.
    EXPECT_EQ(names(birthday->itemsMatching(QStringLiteral("birthday"))),
              (QStringList{"roses", "card", "plain"}));
    // Every word must occur; stems match.
    EXPECT_EQ(names(birthday->itemsMatching(QStringLiteral("funny cakes"))), QStringList{"card"});
    // The word is in the index, but under Holiday: a category's search stays within its own
    // identifiers.
    EXPECT_TRUE(birthday->itemsMatching(QStringLiteral("snowman")).isEmpty());
    EXPECT_EQ(birthday->itemsMatching(QString()).size(), 3);

    const auto holiday = child(predesigned, "Holiday");
    // The apostrophe is part of the word sought and must not end a quoted string in the query.
    EXPECT_EQ(names(holiday->itemsMatching(QStringLiteral("o'brien"))), QStringList{"snow"});
    // Malformed or hostile text finds nothing and changes nothing.
    for (const char* text :
         {"\"unbalanced", "'); DROP TABLE templates; --", "x' OR '1'='1", "NEAR/", "*", "AND"})
        EXPECT_TRUE(holiday->itemsMatching(QString::fromLatin1(text)).isEmpty()) << text;
    // Searching once more after the odd texts shows that the index still answers on the same tree.
    EXPECT_EQ(names(holiday->itemsMatching(QStringLiteral("winter"))), QStringList{"snow"});
}

// The chooser's search of a whole tree: one call over its categories finds what each category finds,
// joined in the categories' order, with or without an index.
TEST_F(TemplateRegistryTest, SearchOfSeveralCategoriesJoinsWhatEachFinds)
{
    const auto predesigned = mRegistry->predesignedCollection();
    const auto birthday = child(predesigned, "Birthday");
    // Funny lies inside Birthday, so the list holds one template twice. The joined result has to
    // keep both hits, not merge them.
    const QList<col_Collection::Ref> categories{child(predesigned, "Holiday"), birthday,
                                                child(birthday, "Funny"), child(predesigned, "Birthdays")};
    const auto blanks = mRegistry->blanksCollection();
    const QList<col_Collection::Ref> blankCategories = blanks->subcollections();
    // The texts cover a word with several hits, two words with a stem, a word of another category,
    // no hit, an unclosed quote and empty text, which lists everything. The single call must agree
    // with the separate ones for each.
    for (const char* text : {"birthday", "funny cakes", "holiday", "zebra", "\"unbalanced", ""}) {
        // Within this loop "tree" is a list of categories and hides the helper function of that
        // name.
        for (const auto& tree : {categories, blankCategories}) {
            QStringList joined;
            for (const auto& category : tree)
                joined += names(category->itemsMatching(QString::fromLatin1(text)));
            EXPECT_EQ(names(col_Collection::itemsMatching(tree, QString::fromLatin1(text))), joined) << text;
        }
    }
    // Holiday gives nothing, Birthday gives roses, card and plain by rank, Funny gives card again
    // and Birthdays gives x. Ranking applies inside a category, so x stays last whatever its rank.
    EXPECT_EQ(names(col_Collection::itemsMatching(categories, QStringLiteral("birthday"))),
              (QStringList{"roses", "card", "plain", "card", "x"}));
}

TEST_F(TemplateRegistryTest, IndexThatDoesNotOpenIsDropped)
{
    // The registry already exists at this point, but no tree has been asked for, so the request
    // below is the first to meet the spoilt index.
    writeFile(shared(QStringLiteral("Predesigned.index")), QByteArray(2048, 'z'));
    const auto predesigned = mRegistry->predesignedCollection();
    ASSERT_TRUE(predesigned);
    EXPECT_FALSE(predesigned->hasProperty(key(col_Property::kCEPIndexDatabase)));
    const auto birthday = child(predesigned, "Birthday");
    EXPECT_EQ(names(birthday->items()), (QStringList{"card", "plain", "roses"}));
    // A part of a name in other case is enough here, as in the tree without an index: with the
    // index dropped, the search falls back to template names.
    EXPECT_EQ(names(birthday->itemsMatching(QStringLiteral("ROS"))), QStringList{"roses"});
}

TEST_F(TemplateRegistryTest, MissingFoldersGiveNoTree)
{
    // Two ways to have no tree: a folder that is not on disk, and settings that name no folder.
    // Both requests give a null reference instead of an empty collection.
    mRegistry->setTemplateCollectionsInfo(
        {{QStringLiteral("Blanks"), tree(QStringLiteral("Nowhere"), QString())},
         {QStringLiteral("Predesigned"), QVariantMap()}});
    EXPECT_FALSE(mRegistry->blanksCollection());
    EXPECT_FALSE(mRegistry->predesignedCollection());
    bool exists = true;
    // The path is resolved against the shared folder, not through the settings just replaced: they
    // now send Blanks to "Nowhere", yet the answer is still the Blanks folder.
    EXPECT_EQ(mRegistry->pathForContentItem(QStringLiteral("Blanks"), &exists),
              shared(QStringLiteral("Blanks")));
    EXPECT_TRUE(exists);
}

TEST(ShippedTemplatesTest, BundleTreesListSearchAndShowThroughTheirIndexes)
{
    // Compared as a whole list further down, so adding, removing or moving a shipped category
    // means changing it here too.
    const QStringList order{"Greeting Cards", "Invitations",    "Postcards",  "Photo Cards",
                            "Labels",         "Business Cards", "Envelopes",  "Calendars",
                            "Signs",          "Certificates",   "Scrapbooks", "Shirt Transfers"};
    const auto blanks = col_TemplateRegistry::sharedBlanksCollection();
    ASSERT_TRUE(blanks);
    // A blank of every project type.
    EXPECT_EQ(names(blanks->subcollections()),
              (QStringList{"Greeting Cards", "Postcards", "Photo Cards", "Labels", "Envelopes", "Calendars",
                           "Signs", "Stationery", "Scrapbooks", "Shirt Transfers", "Crafts"}));
    for (const auto& category : blanks->subcollections()) {
        const auto items = category->items();
        EXPECT_FALSE(items.isEmpty()) << category->name().toStdString();
        for (const auto& item : items) {
            EXPECT_TRUE(item->propertyForKey(key(col_Property::kCEPIsMemberOfBlanks)).toBool());
            // A blank that cannot draw itself at this size would fail here under its own name.
            EXPECT_FALSE(item->imageForSize(QSizeF(128, 128)).isNull()) << item->name().toStdString();
        }
    }

    const auto predesigned = col_TemplateRegistry::sharedPredesignedCollection();
    ASSERT_TRUE(predesigned);
    // Stops the test if the index is gone, because the search counts below are those of the
    // indexed text and not of a search by name.
    ASSERT_TRUE(predesigned->hasProperty(key(col_Property::kCEPIndexDatabase)));
    EXPECT_EQ(names(predesigned->subcollections()), order);
    // The first category is Greeting Cards, as the order checked just above requires.
    const auto cards = predesigned->subcollections().at(0);
    EXPECT_EQ(cards->items().size(), 48);
    EXPECT_FALSE(cards->items().at(0)->imageRepresentation().isNull());

    // What a person types in the chooser's search field, as the chooser searches: every category of the
    // tree, each template found where it lies.
    const QDir root(col_TemplateRegistry::sharedRegistry()->pathForContentItem(
        QStringLiteral("Templates/Predesigned"), nullptr));
    // Gives each hit as a path relative to the tree's folder, so the checks can tell by folder
    // where a template was found. Asking the top categories is enough, since each also covers the
    // folders below it.
    const auto search = [&predesigned, &root](const QString& text) {
        QStringList found;
        for (const auto& category : predesigned->subcollections())
            for (const auto& item : category->itemsMatching(text))
                found << root.relativeFilePath(
                    item->propertyForKey(key(col_Property::kCEPNUrl)).toUrl().toLocalFile());
        return found;
    };
    // Keeps the paths below one folder. The anchor and the closing slash demand a whole folder
    // name, so "Labels" would not accept "Labels Extra/a.plwx"; escaping keeps special characters
    // in a folder name literal.
    const auto within = [](const QStringList& found, const QString& folder) {
        return found.filter(
            QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(folder) + u'/'));
    };
    const QStringList birthday = search(QStringLiteral("birthday"));
    EXPECT_EQ(within(birthday, QStringLiteral("Greeting Cards/Birthday")).size(), 8)
        << birthday.join(u',').toStdString();
    // The folder count above is exact, while the total is a lower bound: with eight hits in that
    // folder, at least six must lie elsewhere.
    EXPECT_GE(birthday.size(), 14);
    // Guards against index texts so broad that a search for one occasion brings up cards for
    // another.
    for (const QString& path : birthday)
        EXPECT_FALSE(path.contains(QLatin1String("Sympathy")) || path.contains(QLatin1String("Wedding")))
            << path.toStdString();
    const QStringList wedding = search(QStringLiteral("wedding"));
    EXPECT_EQ(within(wedding, QStringLiteral("Greeting Cards/Wedding")).size(), 8)
        << wedding.join(u',').toStdString();
    EXPECT_FALSE(within(wedding, QStringLiteral("Invitations")).isEmpty());
    for (const QString& path : wedding)
        EXPECT_FALSE(path.contains(QLatin1String("Birthday")) || path.contains(QLatin1String("Sympathy")))
            << path.toStdString();
    const QStringList labels = search(QStringLiteral("label"));
    EXPECT_EQ(within(labels, QStringLiteral("Labels")).size(), 32);
    // The same number as within the Labels folder, so no hit lies outside it.
    EXPECT_EQ(labels.size(), 32) << labels.join(u',').toStdString();
    EXPECT_EQ(within(search(QStringLiteral("christmas")), QStringLiteral("Greeting Cards/Holiday")).size(),
              5);
    EXPECT_EQ(within(search(QStringLiteral("thank you")), QStringLiteral("Greeting Cards/Thank You")).size(),
              8);
}
