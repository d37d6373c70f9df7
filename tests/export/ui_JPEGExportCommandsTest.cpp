// The JPEG commands as a person meets them: the messages and dialogs they open, answered with real
// clicks and typing on the shown windows.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_Panel.h"
#include "export/ui_JPEGExportCommands.h"
#include "export/ui_JPEGSettingssController.h"
#include "model/dm_MWModelRegistry.h"
#include "widgets/WidgetDocumentInteraction.h"
#include "support/SampleProject.h"
#include "support/ModalScript.h"
#include "support/TestSupport.h"

namespace {

namespace commands = mw_DocumentCommands;
constexpr OSType kGreeting = dm_MWModelRegistry::FourCharCode("MWGC");

class JPEGCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.setMwModel(pwtest::makeSampleProject(2, 2, kGreeting),
                            QStringLiteral("/projects/card.plwx"));
    }
    // The size of panel `index` of the card, as the pictures must keep it.
    [[nodiscard]] QSizeF panelSize(uint32_t index) const
    {
        return document.panels().at(index)->placement().size();
    }
    static void expectProportions(const QString& file, QSizeF panel)
    {
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), "jpeg") << file.toStdString();
        const QSize size = reader.size();
        // Inside 800 x 600 turned to the panel, touching it on one side.
        EXPECT_TRUE(std::max(size.width(), size.height()) == 800 ||
                    std::min(size.width(), size.height()) == 600)
            << size.width() << " x " << size.height();
        EXPECT_NEAR(double(size.width()) / size.height(), panel.width() / panel.height(), 0.01);
    }

    pf::WidgetDocumentInteraction interaction;
    const pf::ServiceOverride<pf::DocumentInteraction::Installation> installed{&interaction};
    mw_Document document;
    QTemporaryDir folder;
};

} // namespace

TEST_F(JPEGCommands, AMailThatCannotGoIsToldAndThePicturesSavedInAChosenFolder)
{
    QStringList attached;
    const pf::ServiceOverride<commands::MailFiles> noMail([&](const QStringList& files) {
        attached = files;
        return false;
    });
    const QString chosen = folder.filePath(QStringLiteral("For Grandma"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    QString message;
    pwtest::ModalScript script(
        {[&](QWidget* box) {
             EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
             message = qobject_cast<QMessageBox*>(box)->text();
             EXPECT_TRUE(box->grab().save(pwtest::outputPath("screenshots/jpeg-mail-failed.png")));
             pwtest::clickButton(box, QStringLiteral("Save Pictures…"));
         },
         [&](QWidget* dialog) { pwtest::typeIntoFileDialog(dialog, chosen); }});
    EXPECT_FALSE(ui_JPEGExportCommands::mailPanels(document));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(message, "The pictures could not be sent by mail.");
    ASSERT_EQ(attached.size(), 2);
    const QStringList saved = QDir(chosen).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(saved.size(), 2);
    for (const QString& name : saved)
        expectProportions(QDir(chosen).filePath(name), panelSize(0));

    // Again into the same folder: nothing is replaced, and the dialog opens where the last one was.
    QString openedIn;
    pwtest::ModalScript again({[&](QWidget* box) {
                                   EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
                                   pwtest::clickButton(box, QStringLiteral("Save Pictures…"));
                               },
                               [&](QWidget* dialog) {
                                   openedIn = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
                                   pwtest::typeIntoFileDialog(dialog, chosen);
                               }});
    EXPECT_FALSE(ui_JPEGExportCommands::mailPanels(document));
    EXPECT_EQ(openedIn, chosen);
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files).size(), 4);

    // Cancel keeps nothing anywhere.
    pwtest::ModalScript cancel({[&](QWidget* box) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        pwtest::clickButton(box, QStringLiteral("Cancel"));
    }});
    EXPECT_FALSE(ui_JPEGExportCommands::mailPanels(document));
    EXPECT_TRUE(cancel.done());
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files).size(), 4);
}

TEST_F(JPEGCommands, SaveAsJpegAsksForTheFileThenTheOptionsInThePanelsProportions)
{
    const QString target = folder.filePath(QStringLiteral("Birthday.jpg"));
    js_JPEGSettings shown;
    pwtest::ModalScript script(
        {[&](QWidget* dialog) { pwtest::typeIntoFileDialog(dialog, target); },
         [&](QWidget* options) {
             EXPECT_TRUE(QTest::qWaitForWindowExposed(options));
             auto* controller = qobject_cast<ui_JPEGSettingssController*>(options);
             ASSERT_NE(controller, nullptr);
             shown = controller->settings();
             EXPECT_TRUE(options->grab().save(pwtest::outputPath("screenshots/jpeg-options.png")));
             pwtest::clickButton(options, QStringLiteral("OK"));
         }});
    ui_JPEGExportCommands::savePanels(document);
    EXPECT_TRUE(script.done());
    EXPECT_NEAR(double(shown.pixWidth) / shown.pixHeight, panelSize(0).width() / panelSize(0).height(), 0.01);
    // All panels by default: one file per panel beside the chosen name.
    for (const char* name : {"Birthday-0.jpg", "Birthday-1.jpg"})
        expectProportions(folder.filePath(QLatin1String(name)), panelSize(0));
}
