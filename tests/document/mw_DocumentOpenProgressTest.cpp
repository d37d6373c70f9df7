#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include "document/mw_Document.h"
#include "document/mw_DocumentController.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"
#include "platform/UserDefaults.h"
#include "support/ModalAnswer.h"
#include "support/SampleProject.h"
#include "widgets/WidgetDocumentInteraction.h"
#include "widgets/WorkWithProgress.h"

namespace {

constexpr int kBigSign = 5000;
// Pages of the big document: enough that its read outlasts the progress delay on a fast machine too.
constexpr int kBigSignPages = 8;

class OpenProgress : public ::testing::Test
{
protected:
    // A sign of `pages` pages of `sites` fills each, saved in the folder.
    QUrl saveSign(const QString& name, int sites, int pages = 1)
    {
        const QUrl url = QUrl::fromLocalFile(folder.filePath(name));
        const auto model = pwtest::makeSampleProject(pages, sites);
        EXPECT_TRUE(ds_FileRegistry::Instance().FormatModel(url, *model, 0));
        return url;
    }

    // Opens `url` as File > Open does, clicking Cancel in the progress window when `cancel` is set.
    // How long the progress window took to show, in milliseconds; -1 when it never showed.
    qint64 open(const QUrl& url, bool cancel, pf::Document** opened)
    {
        QElapsedTimer clock;
        qint64 shownAfter = -1;
        pwtest::ModalAnswer<QProgressDialog> answer([&](QProgressDialog& progress) {
            shownAfter = clock.elapsed();
            if (cancel)
                progress.findChild<QPushButton*>()->click();
        });
        clock.start();
        *opened = controller.openDocumentWithContentsOfUrl(url);
        return shownAfter;
    }

    static int visibleWindows()
    {
        int count = 0;
        for (const QWidget* widget : QApplication::topLevelWidgets())
            count += widget->isVisible() ? 1 : 0;
        return count;
    }

    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.conf"))};
    mw_DocumentController controller{pf::DocumentTypes::main(), &defaults};
    pf::WidgetDocumentInteraction interaction;
    const pf::ServiceOverride<pf::DocumentInteraction::Installation> installed{&interaction};
};

// A big document read off the main thread shows its progress window after the delay; Cancel there
// leaves no document, no window and no recent file, and the same file then opens whole. A small one
// opens without a progress window unless its read outlasts the delay.
TEST_F(OpenProgress, BigDocumentsShowProgressThatCancels)
{
    const QUrl big = saveSign(QStringLiteral("Big Sign.plwx"), kBigSign, kBigSignPages);

    pf::Document* opened = nullptr;
    const qint64 shownAfter = open(big, true, &opened);
    EXPECT_GE(shownAfter, pf::WorkWithProgress::kProgressDelayMs - 20);
    EXPECT_EQ(opened, nullptr);
    EXPECT_TRUE(controller.documents().empty());
    EXPECT_TRUE(controller.recentDocumentUrls().isEmpty());
    EXPECT_EQ(visibleWindows(), 0);

    ASSERT_GE(open(big, false, &opened), 0);
    auto* document = qobject_cast<mw_Document*>(opened);
    ASSERT_TRUE(document);
    EXPECT_EQ(controller.documents().size(), 1u);
    EXPECT_FALSE(document->wasReadPartially());
    EXPECT_EQ(document->mwModel()->GetPanel(0)->GetSiteList().size(), std::size_t(kBigSign));
    EXPECT_EQ(controller.recentDocumentUrls(), QList<QUrl>{big});

    // On a busy machine even a small read may outlast the delay; progress then shows no sooner.
    const QUrl small = saveSign(QStringLiteral("Small Sign.plwx"), 20);
    const qint64 smallShownAfter = open(small, false, &opened);
    if (smallShownAfter >= 0) {
        EXPECT_GE(smallShownAfter, pf::WorkWithProgress::kProgressDelayMs - 20);
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(controller.documents().size(), 2u);
}

// A big document's windows are shown while its progress window is still up: no wait between the end
// of the read and the window goes without progress.
TEST_F(OpenProgress, ProgressStaysUntilTheWindowShows)
{
    const QUrl big = saveSign(QStringLiteral("Big Sign.plwx"), kBigSign, kBigSignPages);
    // Whether a progress window was on screen at each request to show the document's windows.
    QList<bool> progressUp;
    QObject::connect(&controller, &pf::DocumentController::documentAdded, [&](pf::Document* added) {
        QObject::connect(added, &pf::Document::showWindowsRequested, [&] {
            bool up = false;
            for (const QWidget* widget : QApplication::topLevelWidgets())
                up = up || (qobject_cast<const QProgressDialog*>(widget) && widget->isVisible());
            progressUp.append(up);
        });
    });
    pf::Document* opened = nullptr;
    ASSERT_GE(open(big, false, &opened), 0) << "the read outlasts the progress delay";
    ASSERT_TRUE(opened);
    ASSERT_FALSE(progressUp.isEmpty());
    EXPECT_TRUE(progressUp.first());
}

// A file that cannot be read still says why after a read off the main thread.
TEST_F(OpenProgress, FailedReadsAreReported)
{
    QFile broken(folder.filePath(QStringLiteral("Broken.plwx")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<?xml version=\"1.0\"?><nothing/>");
    broken.close();
    pf::Document::Error error;
    EXPECT_EQ(controller.openDocument(QUrl::fromLocalFile(broken.fileName()), &error), nullptr);
    EXPECT_FALSE(error.message.isEmpty());
    EXPECT_FALSE(error.reason.isEmpty());
    EXPECT_TRUE(controller.documents().empty());
}

} // namespace
