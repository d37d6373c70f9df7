/*
 * Checks the window that asks whether the person takes part in usage recording, by real mouse
 * clicks on its radio buttons and its OK and Cancel buttons. The window is modal, so each case
 * queues its clicks before showing it, and then reads the stored answer from the registry once the
 * call returns. The fixture keeps the settings in a temporary folder, so nothing of the real
 * user's is touched.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/mw_UserExperienceController.h"
#include "app/mw_UserExperienceRegistry.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

namespace {

// Member order matters: the defaults need the folder's path and the registry needs the defaults,
// and they are destroyed in reverse.
class ConsentWindow : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    pf::UserDefaults defaults{folder.filePath("defaults.ini")};
    // The empty second argument means that no recorder callback is given.
    mw_UserExperienceRegistry registry{defaults, {}};
    const QByteArray privacy = "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0\\fs24 {\\b Privacy.} We record "
                               "which commands you use, never what your projects hold.\\par}";
};

} // namespace

// Clicks on the shown window: nothing is chosen when it opens and OK does nothing until an answer is.
TEST_F(ConsentWindow, OkWaitsForAnAnswerAndStoresItCancelStoresNothing)
{
    const struct
    {
        const char* answer; // the radio button clicked, none when empty
        bool ok;
        // The registry value afterwards: 1 for taking part, 2 for declining, 0 for no answer. The
        // third case picks Yes but cancels, so it must stay 0.
        int stored;
    } cases[] = {{"Yes, I want to take part", true, 1},
                 {"No, thank you", true, 2},
                 {"Yes, I want to take part", false, 0},
                 {"", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.ok ? " OK" : " Cancel"));
        // The registry is shared by all cases, so the answer of the case before is cleared first.
        registry.setRegistryValue(0);
        mw_UserExperienceController consent(registry, "Plumewick", QString(), privacy);
        // Queued before showUserExperience() blocks, so it runs inside the modal event loop.
        // Capturing by reference works because that call returns only after the window has closed,
        // while the locals still exist.
        QTimer::singleShot(0, [&] {
            QDialog* window = consent.window();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
            auto* buttons = window->findChild<QDialogButtonBox*>();
            QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
            for (QRadioButton* radio : window->findChildren<QRadioButton*>())
                EXPECT_FALSE(radio->isChecked()) << radio->text().toStdString();
            EXPECT_FALSE(ok->isEnabled());
            // A disabled button ignores the click, so the window has to remain open.
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_TRUE(window->isVisible()) << "OK without an answer";
            for (QRadioButton* radio : window->findChildren<QRadioButton*>()) {
                // On its round mark: the button takes clicks on the mark and its text only.
                if (radio->text() == QLatin1String(c.answer))
                    QTest::mouseClick(radio, Qt::LeftButton, {},
                                      QPoint(radio->height() / 2, radio->height() / 2));
            }
            // True when the answer text isn't empty, that is, when a radio button was clicked
            // above.
            EXPECT_EQ(ok->isEnabled(), *c.answer != 0);
            QTest::mouseClick(c.ok ? ok : buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            // Never left hanging by a click that did not land.
            if (window->isVisible()) {
                // Unlike a fatal assertion this carries on, so reject() still closes the window
                // and the test can end.
                ADD_FAILURE() << "still open";
                window->reject();
            }
        });
        consent.showUserExperience();
        EXPECT_FALSE(consent.window()->isVisible());
        EXPECT_EQ(registry.registryValue(), c.stored);
    }
}

TEST_F(ConsentWindow, Screenshot)
{
    mw_UserExperienceController consent(registry, "Plumewick", QString(), privacy);
    consent.window()->show();
    EXPECT_TRUE(consent.window()->grab().save(pwtest::outputPath("screenshots/consent.png")));
    consent.cancelButton();
}
