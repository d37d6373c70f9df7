#include <gtest/gtest.h>

#include <QApplication>

#include "app/WindowCommands.h"
#include "app/mw_DocumentMenu.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "editors/cal_MinimonthStyleSuiteEditor.h"
#include "model/dm_MWModelRegistry.h"
#include "printing/prn_PrinterCatalog.h"
#include "support/ModalLog.h"
#include "support/SampleProject.h"
#include "workspace/mw_WindowController.h"

namespace {

namespace commands = mw_DocumentCommands;

// The document commands of every feature reach the document through its window, each enabled by one
// rule: Print whenever there is a document, the others by the kind of project.
TEST(WindowCommands, EveryFeaturesDocumentCommandsAnswerThroughTheWindow)
{
    const pf::ServiceOverride<prn_PrinterCatalog::Installation> noPrinters(nullptr);
    QStringList mailed;
    const pf::ServiceOverride<commands::MailFiles> mail([&](const QStringList& files) {
        mailed << files;
        return true;
    });
    const pf::ServiceOverride<commands::RecordEvent> noEvents(nullptr);

    // Print shows the print panel, or says why a label project without a sheet has nothing to print.
    const struct
    {
        char type[5];
        bool merge;
        bool calendar;
        const char* printWindow;
    } cases[] = {{"MWSN", false, false, "prn_PrintPanel"},
                 {"MWLB", true, false, "QMessageBox"},
                 {"MWCL", false, true, "prn_PrintPanel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto document = std::make_unique<mw_Document>();
        document->setMwModel(pwtest::makeSampleProject(1, 1, dm_MWModelRegistry::FourCharCode(c.type)),
                             QStringLiteral("/projects/a.plwx"));
        mw_WindowController window(*document, nullptr);
        mw_DocumentMenu::install(window, *document);
        WindowCommands::compose(window, *document);
        EXPECT_TRUE(window.validate(QStringLiteral("printDocument:")).enabled);
        EXPECT_EQ(window.targetFor(QStringLiteral("printDocument:")), document.get()) << "one Print";
        EXPECT_TRUE(window.validate(QStringLiteral("runSaveAsJPEG:")).enabled);
        EXPECT_EQ(window.validate(QStringLiteral("runMailMergeAssistant:")).enabled, c.merge);
        EXPECT_EQ(window.validate(QStringLiteral("editMinimonthStyleSuite:")).enabled, c.calendar);
        EXPECT_EQ(window.validate(QStringLiteral("runDocumentSetup:")).enabled, !c.calendar);

        pwtest::ModalLog log;
        QStringList sheets;
        mailed.clear();
        for (const char* id : {"printDocument:", "runSendViaEmailJPEG:", "runMailMergeAssistant:",
                               "editMinimonthStyleSuite:"}) {
            window.tryToPerform(QString::fromLatin1(id));
            // The style editor is a sheet over the window: it is open once the command returns.
            if (auto* sheet =
                    qobject_cast<cal_MinimonthStyleSuiteEditor*>(QApplication::activeModalWidget())) {
                sheets << QStringLiteral("style");
                sheet->onCancel();
            }
        }
        QStringList expected{QString::fromLatin1(c.printWindow)};
        if (c.merge)
            expected << QStringLiteral("mrg_MergeWizard");
        EXPECT_EQ(log.shown(), expected);
        EXPECT_EQ(mailed.size(), 1) << "one picture of the one panel";
        EXPECT_EQ(sheets, c.calendar ? QStringList{QStringLiteral("style")} : QStringList());
    }
}

} // namespace
