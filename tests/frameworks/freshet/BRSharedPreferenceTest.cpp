/*
 * Checks the preference store that keeps update information, update lists and times in one file
 * per bundle identifier. Most tests begin by removing that file, then write through a store and
 * read back, either through the same store or through a second one on the same file. Values are
 * optional: an absent or unreadable one reads as empty, and writing an empty optional removes it.
 * The tests share one identifier and therefore one file, so they must not run at the same time
 * under the same user folder.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "freshet/BRSharedPreference.h"
#include "freshet/BRUpdateLocations.h"
#include "freshet/BRUpdaterKeys.h"

namespace {

const QString kBundleId = QStringLiteral("org.example.PrefsTest");

// Removes the file before opening the store, so values written by an earlier test can't be read.
// The result is null if the identifier is refused.
std::unique_ptr<BRSharedPreference> freshStore(const QString& bundleId = kBundleId)
{
    QFile::remove(BRUpdateLocations::preferenceFile(bundleId));
    return BRSharedPreference::sharedPreferenceWithBundleID(bundleId);
}

TEST(BRSharedPreference, RefusesIdentifiersThatAreNoSafeFileName)
{
    // The identifier becomes part of a file name, so anything that could change the path is
    // refused: separators, a leading dot, two dots in a row. A leading dash, a space, and null or
    // empty text are refused as well.
    for (const QString& bundleId : {QString(), QStringLiteral(""), QStringLiteral("../evil"),
                                    QStringLiteral("a/b"), QStringLiteral(".hidden"), QStringLiteral("a..b"),
                                    QStringLiteral("-rf"), QStringLiteral("org example")})
        EXPECT_EQ(BRSharedPreference::sharedPreferenceWithBundleID(bundleId), nullptr)
            << qPrintable(bundleId);
    // Dots between parts, capitals, digits, an underscore and an inner dash are all allowed.
    EXPECT_NE(BRSharedPreference::sharedPreferenceWithBundleID(QStringLiteral("org.example.App_2-b")),
              nullptr);
}

// Each getter returns an empty optional when there is no file, so a caller can tell "never stored"
// from a stored empty list.
TEST(BRSharedPreference, AbsentValuesReadAsNothing)
{
    const auto store = freshStore();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->updateInfo());
    EXPECT_FALSE(store->installedUpdateList());
    EXPECT_FALSE(store->checkedPurchaseUpdateList());
    EXPECT_FALSE(store->lastFreeUpdateCheck());
    EXPECT_FALSE(store->firstRunTime());
}

TEST(BRSharedPreference, ValuesRoundTripAndNothingRemovesThem)
{
    const auto store = freshStore();
    const QVariantMap info{{QLatin1String(kBRUpdaterUpdateInfoIDKey), QStringLiteral("101")},
                           {QLatin1String(kBRUpdaterUpdateInfoNameKey), QStringLiteral("Spring update")},
                           {QLatin1String(kBRUpdaterUpdateInfoTypeKey), kBRUpdateTypeFree}};
    ASSERT_TRUE(store->setUpdateInfo(info));
    ASSERT_TRUE(store->setCheckedPurchaseUpdateList(QVariantList{QStringLiteral("7"), QStringLiteral("9")}));
    ASSERT_TRUE(store->setInstalledUpdateList(QVariantList{QStringLiteral("5")}));

    const std::optional<QVariantMap> read = store->updateInfo();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value(QLatin1String(kBRUpdaterUpdateInfoNameKey)).toString(),
              QStringLiteral("Spring update"));
    // Read through toInt(), so the test does not depend on the number type in which the value
    // comes back.
    EXPECT_EQ(read->value(QLatin1String(kBRUpdaterUpdateInfoTypeKey)).toInt(), kBRUpdateTypeFree);
    EXPECT_EQ(store->checkedPurchaseUpdateList(), (QVariantList{QStringLiteral("7"), QStringLiteral("9")}));

    // Writing an empty optional removes the value; it does not store an empty map.
    ASSERT_TRUE(store->setUpdateInfo(std::nullopt));
    EXPECT_FALSE(store->updateInfo());
    // Removing one value keeps the others.
    EXPECT_EQ(store->installedUpdateList(), QVariantList{QStringLiteral("5")});
}

TEST(BRSharedPreference, DatesKeepMicroseconds)
{
    const auto store = freshStore();
    const auto now = std::chrono::system_clock::now();
    ASSERT_TRUE(store->setLastFreeUpdateCheck(now));
    ASSERT_TRUE(store->setFirstRunTime(now - std::chrono::hours(24 * 45)));
    const auto read = store->lastFreeUpdateCheck();
    ASSERT_TRUE(read);
    // The clock may tick finer than the store, so equality would ask too much. A time 789 ns past
    // a whole microsecond may come back without those 789 ns, which is still less than 1
    // microsecond off.
    EXPECT_LT(std::chrono::abs(*read - now), std::chrono::microseconds(1));
    EXPECT_LT(std::chrono::abs(*store->firstRunTime() - (now - std::chrono::hours(24 * 45))),
              std::chrono::microseconds(1));
}

TEST(BRSharedPreference, EveryReadSeesTheFileAsItIsNow)
{
    const auto writer = freshStore();
    // Opened directly, because freshStore() would remove the file. Both stores exist before the
    // first write, so a reader that kept values from its creation, or from its first read, would
    // fail one of the two checks.
    const auto reader = BRSharedPreference::sharedPreferenceWithBundleID(kBundleId);
    ASSERT_TRUE(writer->setUpdateInfo(QVariantMap{{QStringLiteral("updateId"), QStringLiteral("1")}}));
    EXPECT_TRUE(reader->updateInfo());
    ASSERT_TRUE(writer->setUpdateInfo(std::nullopt));
    EXPECT_FALSE(reader->updateInfo());
}

TEST(BRSharedPreference, FileIsPrivateToTheUser)
{
    const auto store = freshStore();
    // Writing even an empty list creates the file, which has to exist before its permissions can
    // be checked.
    ASSERT_TRUE(store->setInstalledUpdateList(QVariantList{}));
    const QFileInfo file(BRUpdateLocations::preferenceFile(kBundleId));
    // All six group and other bits; a single one of them set on the file or its folder fails the
    // test.
    const QFile::Permissions groupAndOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(file.permissions() & groupAndOthers);
    const QFileInfo folder(file.absolutePath());
    EXPECT_FALSE(folder.permissions() & groupAndOthers);
}

TEST(BRSharedPreference, GarbageInTheFileReadsAsNothing)
{
    const auto store = freshStore();
    // QFile::open() does not create folders, and the folder may not exist if no value has been
    // stored yet.
    QDir().mkpath(BRUpdateLocations::preferenceFolder());
    QFile file(BRUpdateLocations::preferenceFile(kBundleId));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Wrong in three ways: a list where a map belongs, a word where a time belongs, and text that
    // breaks off before the closing brace.
    file.write("{\"updateInfo\": [1, 2], \"firstRunTime\": \"yesterday\", ");
    // Closing writes the buffered text out, so the store below reads it.
    file.close();
    EXPECT_FALSE(store->updateInfo());
    EXPECT_FALSE(store->firstRunTime());
    // Unreadable contents must not block the store: the next write succeeds and can be read back.
    ASSERT_TRUE(store->setInstalledUpdateList(QVariantList{QStringLiteral("3")}));
    EXPECT_EQ(store->installedUpdateList(), QVariantList{QStringLiteral("3")});
}

} // namespace
