#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

TEST(UserDefaults, SavedValuesHideRegisteredDefaultsAndPersist)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("defaults.conf");
    {
        pf::UserDefaults defaults(file);
        defaults.registerDefaults({{"DisplayWelcome", true}, {"Zoom", 100}});
        EXPECT_TRUE(defaults.boolValue("DisplayWelcome"));
        EXPECT_TRUE(defaults.contains("Zoom"));
        EXPECT_FALSE(defaults.hasSavedValue("Zoom"));

        defaults.setValue("Zoom", 150);
        EXPECT_EQ(defaults.integer("Zoom"), 150);
        defaults.remove("Zoom");
        EXPECT_EQ(defaults.integer("Zoom"), 100);

        defaults.setValue("action", QStringLiteral("resave"));
        defaults.sync();
    }
    pf::UserDefaults reopened(file);
    EXPECT_EQ(reopened.string("action"), QStringLiteral("resave"));
    EXPECT_FALSE(reopened.contains("DisplayWelcome")); // registration is per process, never saved
}

// The settings hold the recent documents: the file is the person's alone, also one an earlier version
// left readable by others, and a folder made for it too.
TEST(UserDefaults, SettingsFileIsPrivate)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("config/defaults.conf");
    {
        pf::UserDefaults defaults(file);
        defaults.setValue("NSRecentDocuments", QStringList{QStringLiteral("/home/ann/card.plwx")});
        defaults.sync();
    }
    EXPECT_EQ(pwtest::fileMode(file), 0600);
    EXPECT_EQ(pwtest::fileMode(dir.filePath("config")), 0700);

    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    pf::UserDefaults reopened(file);
    reopened.setValue("Zoom", 150);
    reopened.sync();
    EXPECT_EQ(pwtest::fileMode(file), 0600);
    EXPECT_EQ(reopened.value("NSRecentDocuments").toStringList().size(), 1);
}
