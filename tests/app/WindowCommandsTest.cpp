#include <gtest/gtest.h>

#include "app/WindowCommands.h"
#include "app/mw_DocumentMenu.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "model/dm_MWModelRegistry.h"
#include "support/SampleProject.h"
#include "workspace/mw_WindowController.h"

namespace {

namespace commands = mw_DocumentCommands;

// The document commands of every feature reach the document through its window, each enabled by one
// rule: Print whenever there is a document, the others by the kind of project.
TEST(WindowCommands, EveryFeaturesDocumentCommandsAnswerThroughTheWindow)
{
    QStringList ran;
    const pf::ServiceOverride<commands::Print> print([&](mw_Document&) { ran << QStringLiteral("print"); });
    const pf::ServiceOverride<commands::WantsCardPrintTip> noTip([] { return false; });
    const pf::ServiceOverride<commands::RunMergeWizard> merge(
        [&](mw_Document&) { ran << QStringLiteral("merge"); });
    const pf::ServiceOverride<commands::MailPanelsAsJpeg> mail([&](mw_Document&) {
        ran << QStringLiteral("jpeg");
        return true;
    });
    const pf::ServiceOverride<commands::EditMiniMonthStyle> style(
        [&](mw_Document&, const QVariantMap&, std::function<void(int, const QVariantMap&)>) {
            ran << QStringLiteral("style");
        });
    const pf::ServiceOverride<commands::RecordEvent> noEvents(nullptr);

    const struct
    {
        char type[5];
        bool merge;
        bool calendar;
    } cases[] = {{"MWSN", false, false}, {"MWLB", true, false}, {"MWCL", false, true}};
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

        ran.clear();
        for (const char* id :
             {"printDocument:", "runSendViaEmailJPEG:", "runMailMergeAssistant:", "editMinimonthStyleSuite:"})
            window.tryToPerform(QString::fromLatin1(id));
        QStringList expected{"print", "jpeg"};
        if (c.merge)
            expected << QStringLiteral("merge");
        if (c.calendar)
            expected << QStringLiteral("style");
        EXPECT_EQ(ran, expected);
    }
}

} // namespace
