/*
 * Drives the preferences window and its two panes with settings in a temporary file. The first
 * test follows the name of the last pane through saving and reopening; the second works on panes
 * directly and counts how often they notify. The fixture registers defaults before each test, so
 * the panes start from known values.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <QTemporaryDir>
#include <QWidget>

#include "app/PreferencesController.h"
#include "app/PreferencesDefaultsKeys.h"
#include "app/mw_GeneralPreferencePane.h"
#include "app/mw_UpdatePreferencePane.h"
#include "app/mw_UserExperienceRegistry.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

namespace {

class PreferencesWindow : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString file = folder.filePath("defaults.ini");
    QVariantMap bundle;
    pf::UserDefaults defaults{file};
    PreferencesDefaultsKeys keys{defaults, bundle};
    QList<bool> recorder;
    // Consent changes are recorded in a list, with no effect outside the test.
    mw_UserExperienceRegistry consent{defaults, [this](bool on) { recorder << on; }};
    int checks = 0;

    void SetUp() override { keys.registerDefaults(); }

    // The argument decides where the controller remembers its last pane; the panes themselves keep
    // using the fixture's keys.
    std::unique_ptr<PreferencesController> makeController(pf::UserDefaults& in)
    {
        auto controller = std::make_unique<PreferencesController>(in);
        controller->addPane(std::make_unique<mw_GeneralPreferencePane>(keys, consent));
        controller->addPane(std::make_unique<mw_UpdatePreferencePane>(keys, [this] { ++checks; }));
        return controller;
    }
};

} // namespace

TEST_F(PreferencesWindow, RemembersTheLastPaneAcrossLaunches)
{
    {
        auto controller = makeController(defaults);
        controller->showPreferencesWindow();
        ASSERT_TRUE(controller->window()->isVisible());
        EXPECT_EQ(controller->currentPaneName(), "General");
        EXPECT_EQ(controller->window()->windowTitle(),
                  QGuiApplication::applicationDisplayName() + " Preferences – General");
        EXPECT_TRUE(
            controller->window()->grab().save(pwtest::outputPath("screenshots/preferences-general.png")));

        EXPECT_TRUE(controller->loadPaneNamed("Update"));
        // An unknown name is refused and the current pane stays.
        EXPECT_FALSE(controller->loadPaneNamed("Printing"));
        EXPECT_EQ(controller->currentPaneName(), "Update");
        EXPECT_TRUE(
            controller->window()->grab().save(pwtest::outputPath("screenshots/preferences-update.png")));
        // The next block reads the file through a new UserDefaults, so the pane name must be on
        // disk by then.
        defaults.sync();
    }
    {
        pf::UserDefaults next(file);
        auto controller = makeController(next);
        controller->showPreferencesWindow();
        EXPECT_EQ(controller->currentPaneName(), "Update");
    }
    {
        // No pane has this name, so the controller falls back to General, the first one added.
        defaults.setValue(PreferencesController::kLastPaneKey, "Gone");
        auto controller = makeController(defaults);
        controller->showPreferencesWindow();
        EXPECT_EQ(controller->currentPaneName(), "General");
    }
}

TEST_F(PreferencesWindow, PanesWriteThePreferencesAndTellOnce)
{
    mw_GeneralPreferencePane general(keys, consent);
    QList<int> unitChanged;
    QObject::connect(&general, &mw_GeneralPreferencePane::measurementUnitChanged,
                     [&unitChanged](int unit) { unitChanged << unit; });
    general.setSelectedUnit(1);
    // Choosing the unit already selected must not notify again, hence the single entry below.
    general.setSelectedUnit(1);
    EXPECT_EQ(keys.measurementUnit(), 1);
    EXPECT_EQ(unitChanged, QList<int>{1});

    mw_UpdatePreferencePane update(keys, [this] { ++checks; });
    // The registered value is already true, so the box is switched off first to make the next call
    // a change. Switching off starts no check, and repeating true adds none, which leaves one.
    update.setShouldAutoCheckUpdate(false);
    EXPECT_EQ(checks, 0);
    update.setShouldAutoCheckUpdate(true);
    update.setShouldAutoCheckUpdate(true);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(keys.shouldAutoCheckUpdate());
}
