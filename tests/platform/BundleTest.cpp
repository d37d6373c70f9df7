/*
 * Checks that a bundle folder is recognised by its Info.plist, gives its identifier and version
 * from there, and looks up resources without leaving its Resources folder. One test uses the
 * application's main bundle, the others build temporary folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Bundle.h"
#include "platform/PropertyList.h"

TEST(Bundle, MainBundleIsTheSourceTreeBundle)
{
    const pf::Bundle& bundle = pf::Bundle::main();
    ASSERT_TRUE(bundle.isValid());
    EXPECT_EQ(bundle.infoValue("ErrorLogFilename").toString(), QStringLiteral("MWErrorLog.txt"));
    EXPECT_FALSE(bundle.identifier().isEmpty());
    EXPECT_FALSE(bundle.version().isEmpty());
    EXPECT_TRUE(QDir(bundle.resourcesPath()).exists());
    EXPECT_TRUE(QDir(bundle.sharedSupportPath()).exists());
}

TEST(Bundle, FindsResourcesInsideItsFolderOnly)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Resources");
    ASSERT_TRUE(pf::PropertyList::writeFile(QVariantMap{{"CFBundleIdentifier", "test.bundle"}},
                                            dir.filePath("Info.plist")));
    QFile resource(dir.filePath("Resources/Colors.plist"));
    ASSERT_TRUE(resource.open(QIODevice::WriteOnly));
    // The file stays empty, as the lookup needs it to exist and not to have content.
    resource.close();

    const pf::Bundle bundle(dir.path());
    ASSERT_TRUE(bundle.isValid());
    EXPECT_EQ(bundle.identifier(), QStringLiteral("test.bundle"));
    EXPECT_EQ(bundle.pathForResource("Colors", "plist"), dir.filePath("Resources/Colors.plist"));
    EXPECT_TRUE(bundle.pathForResource("Missing", "plist").isEmpty());
    // From Resources this path leads to the Info.plist written above, so the empty answer comes
    // from refusing the step upwards, not from a missing file.
    EXPECT_TRUE(bundle.pathForResource("../Info", "plist").isEmpty());
    EXPECT_TRUE(bundle.pathForResource("..", QString()).isEmpty());
}

TEST(Bundle, FolderWithoutInfoPlistIsInvalid)
{
    QTemporaryDir dir;
    EXPECT_FALSE(pf::Bundle(dir.path()).isValid());
}
