/*
 * Checks reading of the user interface configuration from a property list: direct keys, dotted
 * paths into nested dictionaries, and the values given when something is missing. The test writes
 * its own file first, then repeats the reading with two unusable files and counts the errors
 * logged.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../foundation/ErrorLogCapture.h"
#include "app/mw_UIConfigurationPreferences.h"
#include "platform/PropertyList.h"

TEST(UIConfiguration, KeysAndKeyPathsWithFallbacks)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("UserInterfaceConfiguration.plist");
    const QVariantMap definitions{
        {"defaultFontSizes", QVariantList{9, 12, 18}},
        {"MarrowbyWebSite", "https://example.org"},
        {"ChooseProject", QVariantMap{{"Zoom", 0.75}, {"previewButtonOpacity", 0.5}}},
    };
    ASSERT_TRUE(pf::PropertyList::writeFile(definitions, path));

    const mw_UIConfigurationPreferences configuration(path);
    EXPECT_EQ(configuration.defaultFontSizes().size(), 3);
    EXPECT_EQ(configuration.brandWebSite(), "https://example.org");
    EXPECT_DOUBLE_EQ(configuration.chooseProjectZoom(), 0.75);
    // The dot steps into the nested dictionary: ChooseProject first, then previewButtonOpacity
    // inside it.
    EXPECT_DOUBLE_EQ(configuration.value("ChooseProject.previewButtonOpacity").toDouble(), 0.5);
    // Zoom holds a number, not a dictionary, so the path cannot go deeper and the result is an
    // invalid variant. The web site string below ends a path the same way.
    EXPECT_FALSE(configuration.value("ChooseProject.Zoom.deeper").isValid());
    EXPECT_FALSE(configuration.value("MarrowbyWebSite.x").isValid());
    EXPECT_TRUE(configuration.basicShapeEditor().isEmpty());

    // A missing file and a file that is no dictionary both read as empty.
    ErrorLogCapture log;
    QFile notADictionary(folder.filePath("list.plist"));
    ASSERT_TRUE(pf::PropertyList::writeFile(QVariantList{1, 2}, notADictionary.fileName()));
    for (const QString& broken : {folder.filePath("missing.plist"), notADictionary.fileName()}) {
        const mw_UIConfigurationPreferences empty(broken);
        EXPECT_TRUE(empty.definitions().isEmpty());
        // The zoom falls back to 0.5; the good file above says 0.75, so the two sources can't be
        // mixed up.
        EXPECT_DOUBLE_EQ(empty.chooseProjectZoom(), 0.5);
        EXPECT_TRUE(empty.defaultFontStrokeWidths().isEmpty());
        EXPECT_TRUE(empty.docWindowToolbar().isEmpty());
        EXPECT_TRUE(empty.brandWebSite().isEmpty());
    }
    // Two messages in all, for the two unusable files; the many lookups on the empty configuration
    // add none.
    EXPECT_EQ(log.take(), 2u);
}
