#include <gtest/gtest.h>

#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "app/mw_UserExperienceController.h"
#include "app/mw_UserExperienceRegistry.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

namespace {

class ConsentWindow : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    pf::UserDefaults defaults{folder.filePath("defaults.ini")};
    mw_UserExperienceRegistry registry{defaults, {}};
    const QByteArray privacy = "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0\\fs24 {\\b Privacy.} We record "
                               "which commands you use, never what your projects hold.\\par}";
};

} // namespace

TEST_F(ConsentWindow, OkStoresTheChoiceCancelStoresNothing)
{
    const struct
    {
        bool participate;
        bool ok;
        int stored;
    } cases[] = {{true, true, 1}, {false, true, 2}, {true, false, 0}, {false, false, 0}};
    for (const auto& c : cases) {
        registry.setRegistryValue(0);
        mw_UserExperienceController consent(registry, "Plumewick", QString(), privacy);
        consent.selectParticipation(c.participate);
        // The modal loop ends through the window's own buttons.
        QTimer::singleShot(0, [&] { c.ok ? consent.okButton() : consent.cancelButton(); });
        consent.showUserExperience();
        EXPECT_FALSE(consent.window()->isVisible());
        EXPECT_EQ(registry.registryValue(), c.stored) << c.participate << c.ok;
    }
}

TEST_F(ConsentWindow, Screenshot)
{
    mw_UserExperienceController consent(registry, "Plumewick", QString(), privacy);
    consent.window()->show();
    EXPECT_TRUE(consent.window()->grab().save(pwtest::outputPath("screenshots/consent.png")));
    consent.cancelButton();
}
