#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "JourneyDriver.h"
#include "JourneySteps.h"
#include "JourneyWindows.h"
#include "collections/cp_ChooseProjectsController.h"
#include "support/FakeDocumentInteraction.h"
#include "support/TestSupport.h"

// A project named on the command line, as a file manager opens it: its window shows, alone, and stays so.
namespace {

using pwtest::JourneyDriver;
using pwtest::visibleWindow;

TEST(OpenJourney, AProjectNamedOnTheCommandLineOpensInItsWindowAlone)
{
    QTemporaryDir folder;
    const QString project = QDir(folder.path()).filePath(QStringLiteral("Balloon Birthday.plwx"));
    // A shipped card, as saved by the program.
    const QString card = QDir(qEnvironmentVariable("PLUMEWICK_BUNDLE"))
                             .filePath(QStringLiteral("SharedSupport/Templates/Predesigned/Greeting Cards/"
                                                      "Birthday/Balloon Birthday.plwx"));
    ASSERT_TRUE(QFile::copy(card, project)) << card.toStdString();

    QElapsedTimer shown;
    JourneyDriver driver({
        {QStringLiteral("the project's window"),
         [] {
             const auto* window = visibleWindow<mw_WindowController>();
             return window && window->document();
         },
         [&] {
             const auto* window = visibleWindow<mw_WindowController>();
             EXPECT_EQ(window->document()->displayName(), QStringLiteral("Balloon Birthday.plwx"));
             EXPECT_EQ(window->document()->panels().size(), 4u);
             shown.start();
         }},
        // The events that the opening left behind have run.
        {QStringLiteral("a moment later"), [&] { return shown.elapsed() > 800; },
         [] {
             EXPECT_FALSE(visibleWindow<wc_WelcomeWindow>()) << "the Welcome window came up as well";
             EXPECT_FALSE(visibleWindow<QProgressDialog>()) << "the opening never ended";
             int windows = 0;
             for (const QWidget* widget : QApplication::topLevelWidgets())
                 windows += qobject_cast<const mw_WindowController*>(widget) && widget->isVisible();
             EXPECT_EQ(windows, 1);
             QCoreApplication::exit(0);
         }},
    });
    // The program's own reading, on its worker thread with its progress window.
    EXPECT_EQ(pwtest::runJourney(driver, nullptr, {}, {project}), 0);
    EXPECT_TRUE(driver.finished()) << "waited in vain: " << driver.failedStep().toStdString();
}

// Quit with unsaved changes while the template chooser is open, answering Don't Save: the program ends,
// although the chooser only hides when asked to close.
TEST(OpenJourney, QuitWithoutSavingEndsTheProgramWhateverWindowIsOpen)
{
    QTemporaryDir folder;
    const QString project = QDir(folder.path()).filePath(QStringLiteral("Balloon Birthday.plwx"));
    const QString card = QDir(qEnvironmentVariable("PLUMEWICK_BUNDLE"))
                             .filePath(QStringLiteral("SharedSupport/Templates/Predesigned/Greeting Cards/"
                                                      "Birthday/Balloon Birthday.plwx"));
    ASSERT_TRUE(QFile::copy(card, project)) << card.toStdString();
    pwtest::FakeDocumentInteraction interaction;
    interaction.saveChangesAnswers.push_back(pf::DocumentInteraction::SaveChangesAnswer::DontSave);
    bool quitChosen = false;
    JourneyDriver driver({
        {QStringLiteral("the project's window, changed"),
         [] {
             const auto* window = visibleWindow<mw_WindowController>();
             return window && window->document();
         },
         [] {
             auto* window = visibleWindow<mw_WindowController>();
             ASSERT_TRUE(window->tryToPerform(QStringLiteral("selectAll:")));
             ASSERT_TRUE(window->tryToPerform(QStringLiteral("moveSelectedSitesRight:")));
             pwtest::choose(window, "runChooseBlankTemplate:");
         }},
        {QStringLiteral("the chooser"),
         [] { return visibleWindow<cp_ChooseProjectsController>() != nullptr; },
         [&] {
             auto* window = visibleWindow<mw_WindowController>();
             ASSERT_TRUE(window && window->document()->isDocumentEdited());
             quitChosen = true;
             // A program that stays would run on with no window: give up on it after a while.
             QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(9); });
             pwtest::choose(window, "terminate:");
         }},
    });
    EXPECT_EQ(pwtest::runJourney(driver, &interaction, {}, {project}), 0) << "the program stayed";
    EXPECT_TRUE(quitChosen) << "waited in vain: " << driver.failedStep().toStdString();
    EXPECT_EQ(interaction.saveChangesAsked, 1);
}

} // namespace
