#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>

#include "document/DocumentTestSupport.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_MergeSettings.h"
#include "model/SMergeInfo.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "printing/PrintInfo.h"
#include "printing/PrintingCommands.h"
#include "printing/prn_CardPrintTipWindowController.h"
#include "printing/prn_DocumentPrintSource.h"
#include "printing/prn_PrintPanel.h"
#include "printing/prn_PrintService.h"
#include "printing/prn_PrinterCatalog.h"
#include "printing/ui_DocumentSettings.h"
#include "support/ModalAnswer.h"

namespace {

namespace commands = mw_DocumentCommands;

class OnePrinter : public prn_PrinterCatalog
{
public:
    QStringList printerNames() const override { return {QStringLiteral("Office")}; }
    QString defaultPrinterName() const override { return QStringLiteral("Office"); }
    std::vector<prn_Paper> papers(const QString&) const override
    {
        return {{QStringLiteral("na_letter"),
                 QStringLiteral("Letter"),
                 QStringLiteral("US Letter"),
                 {612, 792},
                 {}},
                {QStringLiteral("iso_a4"), QStringLiteral("A4"), QStringLiteral("A4"), {595, 842}, {}}};
    }
    bool supportsDuplex(const QString&) const override { return false; }
};

// The document's printing command, as its window's menu sends it.
bool perform(mw_Document& document, const char* action)
{
    addDocumentCommands(document, printingCommands());
    pf::Responder window;
    window.setNextResponder(&document);
    return window.tryToPerform(QString::fromLatin1(action));
}

TEST(DocumentServices, StartUpInstallsEveryCommandsService)
{
    using pf::Service;
    EXPECT_TRUE(Service<commands::Print>::installed() && Service<commands::ShowCardPrintTip>::installed() &&
                Service<commands::WantsCardPrintTip>::installed());
    EXPECT_TRUE(Service<commands::RunDocumentSettings>::installed() &&
                Service<commands::DefaultPrintSettings>::installed());
    EXPECT_TRUE(Service<commands::RunMergeWizard>::installed()) << "by the merge layer";
    EXPECT_TRUE(Service<commands::MailPanelsAsJpeg>::installed() && Service<commands::MailFiles>::installed())
        << "by the export layer";
    const QVariantMap defaults = pf::service<commands::DefaultPrintSettings>()();
    EXPECT_EQ(defaults.value(QStringLiteral("fillToEndOfPage")), true);
    EXPECT_EQ(defaults.value(QStringLiteral("rowRange")),
              QVariant(QVariantMap{{QStringLiteral("location"), 0u}, {QStringLiteral("length"), 1u}}))
        << "as property-list values the document can save";
}

TEST(DocumentServices, PrintCommandPrintsThroughThePanelAndKeepsTheChoices)
{
    const OnePrinter catalog;
    const pf::ServiceOverride<prn_PrinterCatalog::Installation> installed(&catalog);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sign.pdf"));
    auto document = doctest::sampleDocument(1, 3, doctest::kSign);
    EXPECT_FALSE(document->mwModel()->GetExProperty(QLatin1String(mw_Document::kPrintSettingsKey)));

    pwtest::ModalAnswer<prn_PrintPanel> panel([&](prn_PrintPanel& shown) {
        shown.setSaveFileChooser([&](QWidget*) { return pdf; });
        shown.printerBox()->setCurrentText(prn_PrintPanel::saveAsPdfTitle());
        shown.paperBox()->setCurrentIndex(shown.paperBox()->findText(QStringLiteral("A4")));
        emit shown.paperBox()->activated(shown.paperBox()->currentIndex());
        shown.accept();
    });
    EXPECT_TRUE(perform(*document, "printDocument:"));
    EXPECT_TRUE(panel.seen());

    const std::unique_ptr<Poppler::Document> printed = Poppler::Document::load(pdf);
    ASSERT_TRUE(printed);
    ASSERT_EQ(printed->numPages(), 1);
    EXPECT_EQ(printed->page(0)->pageSizeF().toSize(), QSize(595, 842));
    // The next print starts from this one's choices, and the settings go with the project.
    EXPECT_EQ(prn_PrintService::printInfoForDocument(*document).paperSize(), QSizeF(595, 842));
    EXPECT_EQ(document->mwModel()->GetExProperty(QLatin1String(mw_Document::kPrintSettingsKey)).get().toMap(),
              document->printSettings());
}

// A long job shows its progress and can be cancelled: a saved job then leaves no file.
TEST(DocumentServices, LongPrintShowsProgressAndCancels)
{
    const OnePrinter catalog;
    const pf::ServiceOverride<prn_PrinterCatalog::Installation> installed(&catalog);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("scrapbook.pdf"));
    auto document = doctest::sampleDocument(300, 3, dm_MWModelRegistry::FourCharCode("MWSB"));

    pwtest::ModalAnswer<prn_PrintPanel> panel([&](prn_PrintPanel& shown) {
        shown.setSaveFileChooser([&](QWidget*) { return pdf; });
        shown.printerBox()->setCurrentText(prn_PrintPanel::saveAsPdfTitle());
        shown.accept();
    });
    QString label;
    pwtest::ModalAnswer<QProgressDialog> progress([&](QProgressDialog& shown) {
        label = shown.labelText();
        const QString screenshots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(screenshots);
        EXPECT_TRUE(shown.grab().save(screenshots + QStringLiteral("/print-progress.png")));
        shown.cancel();
    });
    EXPECT_TRUE(perform(*document, "printDocument:"));
    EXPECT_TRUE(panel.seen());
    ASSERT_TRUE(progress.seen());
    EXPECT_TRUE(label.startsWith(QStringLiteral("Printing page "))) << label.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A label project without a sheet and a card without a fold cannot be printed: the command says why
// and shows no print panel.
TEST(DocumentServices, PrintCommandRefusesAProjectWithNothingToPrint)
{
    const OnePrinter catalog;
    const pf::ServiceOverride<prn_PrinterCatalog::Installation> installed(&catalog);
    prn_CardPrintTipWindowController::setShouldShowCardPrintTip(false);
    for (const OSType type : {doctest::kLabel, doctest::kGreeting}) {
        auto document = doctest::sampleDocument(type == doctest::kLabel ? 1 : 4, 1, type);
        ASSERT_EQ(document->cardType(), -1);
        bool panelShown = false;
        pwtest::ModalAnswer<prn_PrintPanel> panel([&](prn_PrintPanel& shown) {
            panelShown = true;
            shown.reject();
        });
        QString told;
        pwtest::ModalAnswer<QMessageBox> alert([&](QMessageBox& shown) {
            told = shown.text();
            const QString screenshots =
                QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
            QDir().mkpath(screenshots);
            EXPECT_TRUE(shown.grab().save(
                screenshots +
                QStringLiteral("/nothing-to-print-%1.png").arg(type == doctest::kLabel ? "label" : "card")));
            shown.accept();
        });
        EXPECT_TRUE(perform(*document, "printDocument:"));
        EXPECT_TRUE(alert.seen());
        EXPECT_FALSE(panelShown);
        EXPECT_TRUE(told.contains(type == doctest::kLabel ? QLatin1String("no label sheet")
                                                          : QLatin1String("no fold")))
            << told.toStdString();
    }
    prn_CardPrintTipWindowController::setShouldShowCardPrintTip(true);
}

TEST(DocumentServices, MergeRecordsOfTheDocumentArePrinted)
{
    auto document = doctest::sampleDocument(1, 1, doctest::kLabel);
    prn_DocumentPrintSource source(*document);
    EXPECT_EQ(source.mergeRecordCount(), 0) << "no merge: the current values print once";
    auto settings = std::make_shared<mw_MergeSettings>();
    settings->setMergeFields({QStringLiteral("Name")});
    settings->setMergeRecords({QVariantMap{{QStringLiteral("Name"), QStringLiteral("Ada")}},
                               QVariantMap{{QStringLiteral("Name"), QStringLiteral("Grace")}}});
    document->setMergeSettings(settings);
    EXPECT_EQ(source.mergeRecordCount(), 2);
    source.loadMergeRecord(1);
    const SMergeValues& values = document->mwModel()->MergeInfo()->CurFields();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(*values[0], "Grace");
}

TEST(DocumentServices, SetupCommandRunsTheDialogOfTheProjectKind)
{
    pf::UserDefaults::standard().setValue(QStringLiteral("Designer Mode"), true);
    auto card = doctest::sampleDocument(4, 0, doctest::kGreeting);
    card->setCardType(4);
    card->undoManager()->removeAllActions();
    pwtest::ModalAnswer<ui_DocumentSettings> dialog([](ui_DocumentSettings& shown) {
        // Designers size the faces of a card besides choosing its fold.
        EXPECT_EQ(shown.dialogLayout(), ui_DocumentSettings::Layout::CardFoldAndDimensions);
        EXPECT_TRUE(shown.cardTypeBox());
        EXPECT_TRUE(shown.lengthBox(QStringLiteral("width")));
        shown.cardTypeBox()->setCurrentIndex(1);
        emit shown.cardTypeBox()->activated(1);
        shown.onOK();
    });
    EXPECT_TRUE(perform(*card, "runDocumentSetup:")) << "designers may set up half-fold cards";
    pf::UserDefaults::standard().remove(QStringLiteral("Designer Mode"));
    EXPECT_TRUE(dialog.seen());
    EXPECT_EQ(card->cardType(), 5);
    EXPECT_EQ(card->undoManager()->undoActionName(), QStringLiteral("Document Settings"));
}

} // namespace
