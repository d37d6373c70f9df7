#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>

#include "JourneyDriver.h"
#include "JourneySteps.h"
#include "JourneyWindows.h"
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

} // namespace
