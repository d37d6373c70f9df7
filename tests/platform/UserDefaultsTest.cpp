#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/UserDefaults.h"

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
