/*
 * Reads property lists from a bundle's Resources folder by name without extension, and writes
 * changed ones back. Saving replaces a list that is already there and does not add new ones.
 * Failures give an empty holder or false, with one report each.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ErrorLogCapture.h"
#include "foundation/cf_Resourcer.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

TEST(cf_Resourcer, ReadsAndReplacesBundlePropertyLists)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Resources");
    pf::PropertyList::writeFile(QVariantMap{{"CFBundleIdentifier", "test.resourcer"}},
                                dir.filePath("Info.plist"));
    pf::PropertyList::writeFile(QVariantMap{{"red", 1.0}}, dir.filePath("Resources/Colors.plist"));
    QFile broken(dir.filePath("Resources/Broken.plist"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Cut off inside a key, so the file exists but cannot be parsed.
    broken.write("<plist><dict><key>unclosed");
    broken.close();
    const pf::Bundle bundle(dir.path());

    ErrorLogCapture log;
    EXPECT_EQ(cf_Resourcer::CreatePropertyList("Colors", bundle)->toMap().value("red").toDouble(), 1.0);
    EXPECT_TRUE(cf_Resourcer::SavePropertyList("Colors", QVariantMap{{"red", 0.5}}, bundle));
    // Read again through the same bundle object, which shows that the saved value is not hidden by
    // an older copy.
    EXPECT_EQ(cf_Resourcer::CreatePropertyList("Colors", bundle)->toMap().value("red").toDouble(), 0.5);
    EXPECT_EQ(log.take(), 0u);

    EXPECT_TRUE(cf_Resourcer::CreatePropertyList("Missing", bundle).isEmpty());
    EXPECT_TRUE(cf_Resourcer::CreatePropertyList("Broken", bundle).isEmpty());
    EXPECT_FALSE(cf_Resourcer::SavePropertyList("New", QVariantMap{{"a", 1}}, bundle));
    EXPECT_FALSE(QFile::exists(dir.filePath("Resources/New.plist")));
    EXPECT_EQ(log.take(), 3u);
}
