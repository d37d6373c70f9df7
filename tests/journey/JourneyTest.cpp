// A folded card made, edited, saved, reopened, printed and exported through the program's windows. The
// steps are in groups (FoldedCardJourney.h), each group in a file of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FoldedCardJourney.h"
#include "JourneyDriver.h"
#include "JourneyWindows.h"
#include "app/PreferencesDefaultsKeys.h"
#include "app/mw_ProgramMain.h"
#include "app/mw_UserExperienceRegistry.h"
#include "app/wc_WelcomeWindow.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "workspace/mw_WindowController.h"

namespace {

using namespace foldedcard;
using pwtest::JourneyDriver;
using pwtest::visibleWindow;

// Runs the program with the given steps; returns its exit code.
int runJourney(JourneyDriver& driver, Journey& j)
{
    mw_ProgramHooks hooks;
    hooks.interaction = &j.interaction;
    hooks.beforeLaunch = [&j] {
        // A person who already answered the usage question, with no update check over the network.
        pf::UserDefaults& defaults = pf::UserDefaults::standard();
        defaults.setValue(QString::fromLatin1(mw_UserExperienceRegistry::kUserExperienceRegistry), false);
        defaults.setValue(QString::fromLatin1(PreferencesDefaultsKeys::kPreferenceAutoCheckUpdateKey), false);
        // The mail program: it keeps copies of the attachments it is handed.
        mw_DocumentCommands::services().mailFiles = [&j](const QStringList& files) {
            for (const QString& file : files) {
                const QString copy = QDir(j.jpegFolder).filePath(QFileInfo(file).fileName());
                QFile::remove(copy);
                if (QFile::copy(file, copy))
                    j.mailed << copy;
            }
            return !files.isEmpty();
        };
    };
    hooks.onLaunched = [&driver] { driver.start(); };
    char name[] = "plumewick";
    char* argv[] = {name, nullptr};
    const int code = RunPlumewick(1, argv, hooks);
    mw_DocumentCommands::services().mailFiles = {};
    return code;
}

TEST(Journey, FoldedCardDesignedSavedReopenedPrintedAndExported)
{
    Journey j;
    const QString folder = pwtest::outputPath(QStringLiteral("journey/files"));
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    j.projectPath = QDir(folder).filePath(QStringLiteral("Birthday card.plwx"));
    j.pdfPath = QDir(folder).filePath(QStringLiteral("Birthday card.pdf"));
    j.jpegFolder = QDir(folder).filePath(QStringLiteral("mailed"));
    ASSERT_TRUE(QDir().mkpath(j.jpegFolder));

    // 1. A new blank folded card from the Welcome window.
    std::vector<Step> steps =
        pwtest::newBlankProjectSteps(QStringLiteral("Greeting Cards"), QStringLiteral("Folded Card"), shoot);
    steps.insert(steps.end(), {
                                  {"the document window shows",
                                   [] { return documentWindow() && !visibleWindow<wc_WelcomeWindow>(); },
                                   [] {
                                       mw_WindowController* window = documentWindow();
                                       shoot(window, "03-document");
                                       ASSERT_GE(window->document()->panels().size(), 2u);
                                       EXPECT_EQ(window->navigationIndex(), 0u) << "the front comes first";
                                   }},
                              });
    append(steps, frontTextSteps(j));
    append(steps, pictureSteps(j));
    append(steps, insideSaveAndReopenSteps(j));
    append(steps, printAndSendSteps(j));

    JourneyDriver driver(std::move(steps));
    EXPECT_EQ(runJourney(driver, j), 0);
    EXPECT_TRUE(driver.failedStep().isEmpty()) << "waited in vain: " << driver.failedStep().toStdString();
    EXPECT_TRUE(driver.finished());
}

} // namespace
