/*
 * Drives the batch resave, document report and unused graphic windows through their own buttons
 * and checks the console text, the files written and the alert raised. The fixture gives each test
 * a temporary folder with three copies of one sample project and a folder for reports. A click
 * starts a run that advances as the event loop turns, so a test has to turn that loop, with
 * processEvents or WaitForRun, before it looks at results.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QEventLoop>
#include <QTimer>

#include "DesignerTestSupport.h"
#include "designer/tm_BatchResaveWindow.h"
#include "designer/tm_DocumentReportWindow.h"
#include "designer/tm_UnusedGraphicWindow.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "support/FakeDocumentInteraction.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"

using namespace designertest;

namespace {

void Screenshot(QWidget& window, const QString& name)
{
    // Events posted by showing the window are delivered before the grab, so the picture has the
    // final layout.
    window.show();
    QCoreApplication::processEvents();
    const QString path = pwtest::outputPath(QStringLiteral("screenshots/%1.png").arg(name));
    // QPixmap::save does not create folders, so the parent folder has to exist first.
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(window.grab().save(path));
}

// Turns the event loop until the window's run ends; false after five seconds.
bool WaitForRun(tm_ToolWindow& window)
{
    bool done = false;
    QEventLoop loop;
    // The loop is the connection's context: when it goes out of scope the connection goes too, and
    // a late runFinished cannot write to the dead locals.
    QObject::connect(&window, &tm_ToolWindow::runFinished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // A run that has already ended will not emit runFinished for this loop, and exec would then
    // sit until the timer fires.
    if (window.isRunning())
        loop.exec();
    return done || !window.isRunning();
}

class ToolWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One model is formatted three times, so the inputs differ in name alone and a complete
        // run counts 3 files.
        const std::unique_ptr<dm_MWModel> model = pwtest::makeSampleProject(1, 2);
        for (const char* name : {"a.plwx", "b.plwx", "c.plwx"})
            writeFile(mDir.path() + QStringLiteral("/in/") + QLatin1StringView(name),
                      pwtest::projectBytes(*model));
        QDir().mkpath(out());
        QDir().mkpath(reports());
    }

    QString in() const { return mDir.path() + QStringLiteral("/in"); }
    QString out() const { return mDir.path() + QStringLiteral("/out"); }
    QString reports() const { return mDir.path() + QStringLiteral("/Documents"); }

    QTemporaryDir mDir;
};

} // namespace

// The run goes a file per event-loop turn: Stop pressed after the first file ends it there.
TEST_F(ToolWindows, BatchResaveRunsAFilePerTurnAndStops)
{
    tm_BatchResaveWindow window(nullptr, reports());
    window.setSrcDirectory(in());
    window.setDstDirectory(out());
    window.startButton()->click();
    EXPECT_TRUE(window.isRunning());
    EXPECT_FALSE(window.startButton()->isEnabled());
    EXPECT_TRUE(window.stopButton()->isEnabled());
    // Turns the loop until the first file is logged; leaving also when the run ends keeps this
    // from spinning forever.
    while (window.isRunning() && !window.consoleText().contains(QStringLiteral("Processing:")))
        QCoreApplication::processEvents();
    window.stopButton()->click();
    ASSERT_TRUE(WaitForRun(window));
    const int processed = int(window.consoleText().count(QStringLiteral("Processing:")));
    EXPECT_GE(processed, 1);
    // The input holds three files, so fewer than three shows that Stop took effect.
    EXPECT_LT(processed, 3);
    EXPECT_TRUE(window.consoleText().endsWith(
        QStringLiteral("Done! Summary:Files Processed: %1 with Errors:0\n").arg(processed)))
        << window.consoleText().toStdString();
    // The folder starts empty, so its file count must match the number the console reports.
    EXPECT_EQ(QDir(out()).entryList(QDir::Files).size(), processed);
    EXPECT_TRUE(window.startButton()->isEnabled());
    EXPECT_FALSE(window.stopButton()->isEnabled());
    Screenshot(window, QStringLiteral("BatchResaveWindow"));
}

TEST_F(ToolWindows, InvalidLocationIsShownNotRun)
{
    pwtest::FakeDocumentInteraction interaction;
    tm_DocumentReportWindow window(nullptr, reports());
    window.setSrcDirectory(mDir.path() + QStringLiteral("/nowhere"));
    window.startButton()->click();
    EXPECT_FALSE(window.isRunning());
    // The alert is read from the fake, which has to exist before the click that raises it.
    ASSERT_EQ(interaction.alerts.size(), 1u);
    EXPECT_EQ(interaction.alerts[0].informative, QStringLiteral("Please input valid location first!"));

    // The same window is used again: a refused start must leave it able to run.
    window.setSrcDirectory(in());
    window.checkEmbeddedGraphicBox()->setChecked(true);
    window.startButton()->click();
    ASSERT_TRUE(WaitForRun(window));
    EXPECT_TRUE(
        window.consoleText().contains(QStringLiteral("Done! Summary:Files Processed: 3 with Errors:0")));
    Screenshot(window, QStringLiteral("DocumentReportWindow"));
}

TEST_F(ToolWindows, UnusedGraphicWindowReports)
{
    FixtureBundle bundle;
    // The one graphic in the library, referenced by no template, which gives a total of 1 and an
    // unused count of 1.
    writeFile(bundle.library() + QStringLiteral("/lonely.png"), "x");
    tm_UnusedGraphicWindow window(nullptr, reports(), pf::Bundle(bundle.root()));
    window.startButton()->click();
    ASSERT_TRUE(WaitForRun(window));
    EXPECT_TRUE(window.consoleText().contains(QStringLiteral("Unused:Graphics/lonely.png")));
    EXPECT_TRUE(
        window.consoleText().contains(QStringLiteral("Summary: Total Count: 1 with Unused Count: 1")));
    Screenshot(window, QStringLiteral("UnusedGraphicWindow"));
}
