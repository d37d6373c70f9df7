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
#include "printing/mw_PresetDocSettingsRegistry.h"
#include "printing/prn_CardPrintTipWindowController.h"
#include "printing/prn_DocumentPrintSource.h"
#include "printing/prn_PrintPanel.h"
#include "printing/prn_PrintService.h"
#include "printing/prn_PrinterCatalog.h"
#include "printing/ui_DocumentSettings.h"
#include "support/ModalAnswer.h"
#include "support/ModalLog.h"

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

TEST(DocumentServices, StartUpInstallsTheDefaultPrintSettings)
{
    ASSERT_TRUE(pf::Service<commands::DefaultPrintSettings>::installed());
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

TEST(DocumentServices, CardsShowThePrintTipBeforeThePrintPanel)
{
    const OnePrinter catalog;
    const pf::ServiceOverride<prn_PrinterCatalog::Installation> installed(&catalog);
    std::vector<int> events;
    const pf::ServiceOverride<commands::RecordEvent> record(
        [&](int type, int id, const QString&) { events.push_back(type * 1000 + id); });
    const QString tip = QStringLiteral("prn_CardPrintTipWindowController");
    const QString panel = QStringLiteral("prn_PrintPanel");
    const struct
    {
        OSType type;
        bool tipWanted;
        QStringList shown;
    } cases[] = {
        {doctest::kGreeting, true, {tip, panel}},
        {doctest::kGreeting, false, {panel}},
        {doctest::kSign, true, {panel}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.join(u',').toStdString());
        prn_CardPrintTipWindowController::setShouldShowCardPrintTip(c.tipWanted);
        auto document = doctest::sampleDocument(c.type == doctest::kGreeting ? 4 : 1, 1, c.type);
        if (c.type == doctest::kGreeting)
            document->setCardType(4);
        events.clear();
        const pwtest::ModalLog log;
        EXPECT_TRUE(perform(*document, "printDocument:"));
        EXPECT_EQ(log.shown(), c.shown);
        EXPECT_EQ(events, std::vector<int>{11 * 1000 + PrintingCommands::kPrintedEvent});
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

TEST(DocumentServices, CancelledSetupChangesNothing)
{
    auto document = doctest::sampleDocument(1, 1);
    document->undoManager()->removeAllActions();
    const QVariantMap before = document->documentSettings();
    pwtest::ModalAnswer<ui_DocumentSettings> dialog([&](ui_DocumentSettings& shown) {
        const QString width = QLatin1String(mw_Document::kWidthKey);
        shown.setValue(width, 2 * before.value(width).toUInt());
        shown.onCancel();
    });
    EXPECT_TRUE(perform(*document, "runDocumentSetup:"));
    EXPECT_TRUE(dialog.seen());
    document->undoManager()->closeEventGroup();
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_EQ(document->documentSettings(), before);
}

TEST(DocumentServices, SetupDialogAndMarginsFollowTheProjectKind)
{
    const struct
    {
        OSType type;
        const char* withPresets;
        const char* withoutPresets;
    } cases[] = {
        {doctest::kSign, "ds_PresetDimensions", "ds_Dimensions"},
        {doctest::kLabel, "ds_PresetLabelDimensions", "ds_LabelDimensions"},
        {doctest::kGreeting, "ds_CardFold", "ds_CardFold"},
    };
    for (const auto& c : cases) {
        auto document = doctest::sampleDocument(c.type == doctest::kGreeting ? 4 : 1, 0, c.type);
        EXPECT_EQ(PrintingCommands::documentSetupDialogName(*document, true), c.withPresets);
        EXPECT_EQ(PrintingCommands::documentSetupDialogName(*document, false), c.withoutPresets);
    }
    // Label sheets and cards print without margins, postcards and the rest to the printer's least.
    for (const auto& [mask, minimum] : {std::pair{128u, false}, {4u, false}, {32768u, true}, {1u, true}})
        EXPECT_EQ(prn_PrintService::usesPrinterMinimumMargins(mask), minimum) << mask;
}

} // namespace

// Every label, business-card and postcard sheet the program offers prints on the paper it is laid out
// for, upright, with its cells where the sheet puts them: an A4 sheet on A4, a Letter sheet on Letter,
// two landscape postcards on one portrait sheet. The person may choose another paper in the panel.
TEST(DocumentServices, EverySheetPrintsOnItsOwnPaperUpright)
{
    const OnePrinter catalog;
    const pf::ServiceOverride<prn_PrinterCatalog::Installation> installed(&catalog);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    int sheets = 0;
    const std::pair<QString, OSType> types[] = {
        {QStringLiteral("MWLB"), dm_MWModelRegistry::FourCharCode("MWLB")},
        {QStringLiteral("MWBC"), dm_MWModelRegistry::FourCharCode("MWBC")},
        {QStringLiteral("MWPC"), dm_MWModelRegistry::FourCharCode("MWPC")}};
    for (const auto& [type, code] : types) {
        const QVariantList presets = mw_PresetDocSettingsRegistry::sharedRegistry().presetForOSFileType(type);
        for (const QVariant& entry : presets) {
            const QVariantMap preset = entry.toMap();
            const QString name = preset.value(QStringLiteral("name")).toString();
            SCOPED_TRACE(name.toStdString());
            ++sheets;
            auto document = doctest::sampleDocument(1, 1, code);
            QVariantMap settings = document->documentSettings();
            for (auto it = preset.cbegin(); it != preset.cend(); ++it)
                settings.insert(it.key(), it.value());
            document->setDocumentSettings(settings);
            const bool a4 = name.contains(QLatin1String("A4"));

            QString offered;
            pwtest::ModalAnswer<prn_PrintPanel> panel([&](prn_PrintPanel& shown) {
                shown.setSaveFileChooser([&](QWidget*) { return pdf; });
                shown.printerBox()->setCurrentText(prn_PrintPanel::saveAsPdfTitle());
                ASSERT_TRUE(shown.paperBox()) << "the paper can be chosen";
                offered = shown.paperBox()->currentText();
                shown.accept();
            });
            QFile::remove(pdf);
            ASSERT_TRUE(perform(*document, "printDocument:"));
            ASSERT_TRUE(panel.seen());
            EXPECT_TRUE(offered.startsWith(a4 ? QLatin1String("A4") : QLatin1String("Letter")))
                << offered.toStdString();
            const std::unique_ptr<Poppler::Document> printed = Poppler::Document::load(pdf);
            ASSERT_TRUE(printed);
            EXPECT_EQ(printed->page(0)->pageSizeF().toSize(), a4 ? QSize(595, 842) : QSize(612, 792));
        }
    }
    EXPECT_GE(sheets, 40);
}

// A sheet laid out for A4 prints on Letter when the person chooses Letter; the next print offers A4 again.
TEST(DocumentServices, AnotherPaperChosenForASheetIsTaken)
{
    const OnePrinter catalog;
    const pf::ServiceOverride<prn_PrinterCatalog::Installation> installed(&catalog);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    auto document = doctest::sampleDocument(1, 1, doctest::kLabel);
    QVariantMap settings = document->documentSettings();
    bool found = false;
    for (const QVariant& entry :
         mw_PresetDocSettingsRegistry::sharedRegistry().presetForOSFileType(QStringLiteral("MWLB")))
        if (!found && entry.toMap().value(QStringLiteral("name")).toString().contains(QLatin1String("A4"))) {
            for (auto it = entry.toMap().cbegin(); it != entry.toMap().cend(); ++it)
                settings.insert(it.key(), it.value());
            found = true;
        }
    ASSERT_TRUE(found);
    document->setDocumentSettings(settings);
    const auto print = [&](const QString& paper) {
        QString offered;
        pwtest::ModalAnswer<prn_PrintPanel> panel([&](prn_PrintPanel& shown) {
            shown.setSaveFileChooser([&](QWidget*) { return pdf; });
            shown.printerBox()->setCurrentText(prn_PrintPanel::saveAsPdfTitle());
            offered = shown.paperBox()->currentText();
            if (!paper.isEmpty()) {
                shown.paperBox()->setCurrentIndex(shown.paperBox()->findText(paper));
                emit shown.paperBox()->activated(shown.paperBox()->currentIndex());
            }
            shown.accept();
        });
        EXPECT_TRUE(perform(*document, "printDocument:"));
        return offered;
    };
    EXPECT_EQ(print(QStringLiteral("Letter / ANSI A")), QStringLiteral("A4"));
    const std::unique_ptr<Poppler::Document> printed = Poppler::Document::load(pdf);
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->page(0)->pageSizeF().toSize(), QSize(612, 792));
    EXPECT_EQ(print(QString()), QStringLiteral("A4")) << "the sheet's paper again";
}
