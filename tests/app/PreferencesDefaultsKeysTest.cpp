/*
 * Checks the preference accessors against a real settings file in a temporary folder and a bundle
 * map filled by the tests. Values are looked up among saved settings, registered defaults and the
 * bundle, and the tests pin down which source wins. Bad input and missing settings are checked by
 * counting error reports, where take() gives the number since the previous take().
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../foundation/ErrorLogCapture.h"
#include "app/PreferencesDefaultsKeys.h"
#include "platform/UserDefaults.h"

namespace {

using Keys = PreferencesDefaultsKeys;

// Members are built in the order declared: the folder gives the file its path, and the defaults
// and bundle must exist before keys. Later inserts into bundle are seen by keys.
class Preferences : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString file = folder.filePath("defaults.ini");
    QVariantMap bundle;
    pf::UserDefaults defaults{file};
    Keys keys{defaults, bundle};
};

} // namespace

TEST_F(Preferences, FirstLaunchReadsTheRegisteredDefaults)
{
    keys.registerDefaults();
    EXPECT_TRUE(keys.shouldDisplayWelcome());
    EXPECT_TRUE(keys.shouldAutoCheckUpdate());
    EXPECT_TRUE(keys.shouldShowCardPrintTip());
    EXPECT_FALSE(keys.shouldDisplayInspector());
    EXPECT_EQ(keys.measurementUnit(), 0);
    EXPECT_EQ(keys.documentSignature(), QString());
    EXPECT_FALSE(keys.defaultFontName().isEmpty());
    EXPECT_EQ(keys.defaultFontName(), Keys::systemFontName());
    // Registration is never saved: designer mode and the colours stay unregistered too.
    EXPECT_FALSE(defaults.hasSavedValue(Keys::kDisplayWelcomeKey));
    // The keys are written out here because these settings have no registered value at all.
    EXPECT_FALSE(defaults.contains("Designer Mode"));
    EXPECT_FALSE(defaults.contains("backgroundColors"));
}

TEST_F(Preferences, ChangedValuesSurviveTheNextLaunch)
{
    keys.registerDefaults();
    keys.setMeasurementUnit(1);
    keys.setShouldDisplayWelcome(false);
    keys.setShouldAutoCheckUpdate(false);
    keys.setShouldShowCardPrintTip(false);
    keys.setShouldDisplayInspector(true);
    keys.setDocumentSignature("Ada");
    keys.setDefaultFontName("Serif");
    keys.setDesignerMode(true);
    // Writes the values to disk, since a second UserDefaults on the same file plays the next
    // launch.
    defaults.sync();

    pf::UserDefaults nextDefaults(file);
    const Keys next(nextDefaults, bundle);
    // Registering again must not cover what was saved.
    next.registerDefaults();
    EXPECT_EQ(next.measurementUnit(), 1);
    EXPECT_FALSE(next.shouldDisplayWelcome());
    EXPECT_FALSE(next.shouldAutoCheckUpdate());
    EXPECT_FALSE(next.shouldShowCardPrintTip());
    EXPECT_TRUE(next.shouldDisplayInspector());
    EXPECT_EQ(next.documentSignature(), "Ada");
    EXPECT_EQ(next.defaultFontName(), "Serif");
    EXPECT_TRUE(next.isDesignerMode());

    // Designer mode lasts one launch: the next launch rewrites it.
    next.setDesignerMode(false);
    // Switching the mode off does not hide the bundle: once the bundle says true, the mode is on
    // again.
    EXPECT_FALSE(next.isDesignerMode());
    bundle.insert("Designer Mode", true);
    EXPECT_TRUE(next.isDesignerMode());
}

TEST_F(Preferences, SettingOneBackgroundColourKeepsTheOthers)
{
    ErrorLogCapture log;
    // Channels run from 0 to 1, so blue 1.0 reads back as 255.
    const QVariantMap blue{{"red", 0.0}, {"green", 0.0}, {"blue", 1.0}, {"alpha", 1.0}};
    bundle.insert("backgroundColors", QVariantMap{{"blankDocumentThumbnail", blue}});
    EXPECT_EQ(keys.backgroundColorsInfo().size(), 1);

    // The colour held by the bundle alone has to be carried over into the saved dictionary, or it
    // would be lost when that dictionary takes over.
    keys.setBackgroundColor(QColor(255, 0, 0), "defaultDocumentThumbnail");
    EXPECT_EQ(log.take(), 0u);
    EXPECT_EQ(keys.backgroundColorForKey("defaultDocumentThumbnail"), QColor(255, 0, 0));
    EXPECT_EQ(keys.backgroundColorForKey("blankDocumentThumbnail"), QColor(0, 0, 255));
    // The user default now holds both and hides the bundle's dictionary.
    bundle.insert("backgroundColors", QVariantMap{});
    EXPECT_EQ(keys.backgroundColorsInfo().size(), 2);

    // An invalid colour, an empty key and an empty dictionary are all refused: three reports, and
    // both colours stay.
    keys.setBackgroundColor(QColor(), "blankDocumentThumbnail");
    keys.setBackgroundColor(QColor(0, 255, 0), QString());
    keys.setBackgroundColorsInfo({});
    EXPECT_EQ(log.take(), 3u);
    EXPECT_EQ(keys.backgroundColorsInfo().size(), 2);
}

TEST_F(Preferences, AbsentBundleSettingsFallBack)
{
    ErrorLogCapture log;
    // A missing address is normal and silent, while the three reads after it make three reports
    // and still return usable fallbacks.
    EXPECT_EQ(keys.purchasePremiumPaperURL(), QString());
    EXPECT_EQ(log.take(), 0u);
    EXPECT_FALSE(keys.shouldUpdateSearchTextOnSave());
    EXPECT_TRUE(keys.backgroundColorsInfo().isEmpty());
    EXPECT_EQ(keys.backgroundColorForKey("blankDocumentThumbnail"), QColor(Qt::white));
    EXPECT_EQ(log.take(), 3u);

    bundle.insert("PurchasePremiumPaperURL", "https://example.org/paper");
    bundle.insert("kUpdateSearchTextOnSave", true);
    EXPECT_EQ(keys.purchasePremiumPaperURL(), "https://example.org/paper");
    EXPECT_TRUE(keys.shouldUpdateSearchTextOnSave());
}
