/*
 * Drives the File menu of a document window and checks which commands it offers, when they are
 * enabled and which windows they open. Each test gives a document a sample project, builds a
 * window on it, installs the document menu, composes the window commands and then takes the first
 * menu of the menu bar. The first test triggers actions directly, while the other two open the
 * menu on a shown window and click its items. Modal windows are either noted by a log or answered
 * by a script, so no test waits for a person.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/WindowCommands.h"
#include "app/mw_DocumentMenu.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "printing/prn_PrinterCatalog.h"
#include "support/ModalLog.h"
#include "support/ModalScript.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/WidgetDocumentInteraction.h"
#include "workspace/mw_WindowController.h"

namespace {

namespace commands = mw_DocumentCommands;

// Returns the first action whose text matches exactly, including the "…" character, or null when
// there is none. Callers check the result before they use it.
QAction* itemTitled(QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

TEST(DocumentMenu, FileMenuSendsTheDocumentsOwnCommands)
{
    // Print shows the print panel, or says why a label project without a sheet has nothing to print.
    const pf::ServiceOverride<prn_PrinterCatalog::Installation> noPrinters(nullptr);
    // A named local, so the override lasts until the test ends; a temporary would be gone at the
    // end of this statement.
    const pf::ServiceOverride<commands::RecordEvent> noEvents(nullptr);
    const pwtest::ModalLog log;
    // Filled in the loop in the order the windows should appear, and compared once after both
    // project types have run.
    QStringList expected;

    constexpr OSType kLabel = dm_MWModelRegistry::FourCharCode("MWLB");
    // The two types take different paths: MWSN reaches the print panel but has no merge, while
    // MWLB gets a message box for Print and does open the merge wizard.
    for (const OSType type : {dm_MWModelRegistry::FourCharCode("MWSN"), kLabel}) {
        auto document = std::make_unique<mw_Document>();
        document->setMwModel(pwtest::makeSampleProject(1, 2, type), QStringLiteral("/projects/a.plwx"));
        // Made after the document it refers to, so it is destroyed first at the end of each round.
        mw_WindowController window(*document, nullptr);
        mw_DocumentMenu::install(window, *document);
        WindowCommands::compose(window, *document);
        EXPECT_EQ(document->windowForSheet(), &window);
        QMenu* file = window.menuBar()->actions().first()->menu();
        ASSERT_TRUE(file);
        // Brings the enabled states up to date at once, so the checks below don't depend on the
        // event loop having run.
        window.validator().validateNow();
        for (const char* title :
             {"Mail Merge…", "Send as JPEG Pictures", "Send as Project File", "Document Setup…", "Print…"})
            EXPECT_TRUE(itemTitled(*file, QString::fromUtf8(title))) << title;
        // This menu has not been opened, so the plain title is found for both types; the next test
        // sees the MWSN title change in an opened menu.
        QAction* merge = itemTitled(*file, QStringLiteral("Mail Merge…"));
        QAction* print = itemTitled(*file, QStringLiteral("Print…"));
        ASSERT_TRUE(merge && print);
        EXPECT_EQ(merge->isEnabled(), document->supportsMerge()) << type;
        EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
        QAction* saveAs = itemTitled(*file, QStringLiteral("Save As…"));
        ASSERT_TRUE(saveAs);
        EXPECT_EQ(saveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        print->trigger();
        // Triggered for both types on purpose: QAction ignores trigger() while disabled, so MWSN
        // must add no wizard to the log.
        merge->trigger();
        expected << QString::fromLatin1(type == kLabel ? "QMessageBox" : "prn_PrintPanel");
        if (document->supportsMerge())
            expected << QStringLiteral("mrg_MergeWizard");
        if (type == kLabel) {
            ASSERT_TRUE(document->supportsMerge());
            window.show();
            // The menu was never popped up, so it gets its size here before it is drawn into the
            // picture.
            file->adjustSize();
            ASSERT_TRUE(file->grab().save(pwtest::outputPath(QStringLiteral("app/document-file-menu.png"))));
        }
    }
    // For the two rounds the list is prn_PrintPanel, then QMessageBox and mrg_MergeWizard.
    EXPECT_EQ(log.shown(), expected) << "a disabled command never runs";
}

} // namespace

namespace {

// The File menu as a person opens it on the shown window: a greyed-out Mail Merge says why, and
// Save as JPEG… reaches the JPEG export.
TEST(DocumentMenu, OpenedFileMenuExplainsMailMergeAndReachesSaveAsJpeg)
{
    // Save as JPEG asks for the file first.
    const pwtest::ModalLog log;
    const struct
    {
        // Room for four characters and the closing null, so the code also prints as a string in
        // the trace.
        char type[5];
        const char* mergeTitle;
        bool enabled;
    } cases[] = {{"MWSN", "Mail Merge (not for this kind of project)", false}, {"MWLB", "Mail Merge…", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto document = std::make_unique<mw_Document>();
        document->setMwModel(pwtest::makeSampleProject(1, 2, dm_MWModelRegistry::FourCharCode(c.type)),
                             QStringLiteral("/projects/a.plwx"));
        mw_WindowController window(*document, nullptr);
        mw_DocumentMenu::install(window, *document);
        WindowCommands::compose(window, *document);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QMenu* file = window.menuBar()->actions().first()->menu();
        ASSERT_TRUE(file);
        // popup() returns at once, unlike exec(), so the test can go on to inspect and click the
        // open menu.
        file->popup(window.mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
        // Looked up by the title expected for this type, so a title that didn't change on opening
        // fails at the assertion below.
        QAction* merge = itemTitled(*file, QString::fromUtf8(c.mergeTitle));
        ASSERT_TRUE(merge);
        EXPECT_EQ(merge->isEnabled(), c.enabled);
        // The tip must be there in both cases, whether or not the command is enabled.
        EXPECT_TRUE(merge->toolTip().contains("labels"));
        EXPECT_TRUE(file->toolTipsVisible());
        QAction* save = itemTitled(*file, QStringLiteral("Save as JPEG…"));
        ASSERT_TRUE(save);
        EXPECT_TRUE(save->isEnabled());
        if (!c.enabled) {
            EXPECT_TRUE(file->grab().save(pwtest::outputPath("screenshots/file-menu-sign.png")));
        }
        // Item rectangles are in the menu's own coordinates, which is what mouseClick expects. A
        // real click also closes the menu, as the next check requires.
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(save).center());
        EXPECT_FALSE(file->isVisible());
        window.hide();
    }
    // One file dialog for each of the two cases; Mail Merge is only looked at, never clicked.
    EXPECT_EQ(log.shown(), QStringList(2, QStringLiteral("QFileDialog")));
}

} // namespace

namespace {

// Send as Project File with no mail program: the person is told and saves the project in a folder
// chosen in the folder dialog, all through the shown window.
TEST(DocumentMenu, SendAsProjectFileWithoutMailOffersToSaveTheProject)
{
    QStringList attached;
    // Notes the files it was asked to send and returns false, which is how the command learns that
    // no mail could be sent.
    const pf::ServiceOverride<commands::MailFiles> noMail([&](const QStringList& files) {
        attached = files;
        return false;
    });
    const pf::ServiceOverride<commands::RecordEvent> noEvents(nullptr);
    // Declared before the override that holds its address, so it outlives that override.
    pf::WidgetDocumentInteraction interaction;
    const pf::ServiceOverride<pf::DocumentInteraction::Installation> installed(&interaction);
    QTemporaryDir folder;
    // The name has spaces, so the typed path is also tried with them.
    const QString chosen = folder.filePath(QStringLiteral("Cards to Send"));
    ASSERT_TRUE(QDir().mkpath(chosen));

    auto document = std::make_unique<mw_Document>();
    document->setMwModel(pwtest::makeSampleProject(1, 2, dm_MWModelRegistry::FourCharCode("MWSN")),
                         QStringLiteral("/projects/a.plwx"));
    document->setFileType(document->documentTypes().defaultType());
    mw_WindowController window(*document, nullptr);
    mw_DocumentMenu::install(window, *document);
    WindowCommands::compose(window, *document);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenu* file = window.menuBar()->actions().first()->menu();
    ASSERT_TRUE(file);
    file->popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QAction* send = itemTitled(*file, QStringLiteral("Send as Project File"));
    ASSERT_TRUE(send && send->isEnabled());

    // Both standard folders are made first, so the comparison below works with folders that exist.
    for (const auto location : {QStandardPaths::DocumentsLocation, QStandardPaths::PicturesLocation})
        QDir().mkpath(QStandardPaths::writableLocation(location));
    const QString projectsFolder =
        QDir(pf::FileDialogFolders::folder(pf::FileDialogFolders::Kind::Documents)).absolutePath();
    // If both kinds gave the same folder, the later check of startedIn could not tell a dialog for
    // projects from one for pictures.
    ASSERT_NE(projectsFolder,
              QDir(pf::FileDialogFolders::folder(pf::FileDialogFolders::Kind::Pictures)).absolutePath());
    QString message;
    QString startedIn;
    // Has to be in place before the click, because the click doesn't return while the modal
    // windows are open. The steps answer the windows in order: first the message box, then the
    // folder dialog.
    pwtest::ModalScript script(
        {[&](QWidget* box) {
             EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
             message = qobject_cast<QMessageBox*>(box)->text();
             EXPECT_TRUE(box->grab().save(pwtest::outputPath("screenshots/project-mail-failed.png")));
             pwtest::clickButton(box, QStringLiteral("Save Project…"));
         },
         [&](QWidget* dialog) {
             // Read before anything is typed, since choosing a folder may move the dialog away
             // from where it started.
             startedIn = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
             pwtest::typeIntoFileDialog(dialog, chosen);
         }});
    // Runs the whole exchange: the failed mail, the message, the folder dialog and the copy. All
    // the captured values are set when it returns.
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(send).center());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(message, QStringLiteral("The project could not be sent by mail."));
    EXPECT_EQ(startedIn, projectsFolder) << "the dialog opens where projects are kept";
    // Fatal, because front() below needs an element.
    ASSERT_EQ(attached.size(), 1);
    const QStringList kept = QDir(chosen).entryList(QDir::Files);
    // Exactly one file may arrive, under the same name as the attachment; the contents are
    // compared next.
    ASSERT_EQ(kept, QStringList{QFileInfo(attached.front()).fileName()});
    EXPECT_EQ(pwtest::readFile(QDir(chosen).filePath(kept.front())), pwtest::readFile(attached.front()))
        << "the very file the mail was to carry";
}

} // namespace
