#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <poppler-qt6.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "JourneyDriver.h"
#include "JourneySteps.h"
#include "JourneyWindows.h"
#include "LabelJourneySteps.h"
#include "document/mw_LabelLayout.h"
#include "document/mw_Panel.h"
#include "merge/mrg_MergeWizard.h"
#include "printing/prn_PrintPanel.h"
#include "printing/ui_DocumentSettings.h"
#include "support/PrivateCupsServer.h"
#include "support/ScopedLocale.h"
#include "support/TestSupport.h"
#include "workspace/mw_WindowController.h"

// A ready-made address label filled from what people bring, printed to PDF and read back word by word:
// a phone's vCard export on the US sheet the design is made for, and a spreadsheet's CSV export on A4
// stock chosen in Document Setup. Every record prints once, in its own label of the real product.
namespace {

using pwtest::childWithText;
using pwtest::choose;
using pwtest::JourneyDriver;
using pwtest::modal;
using pwtest::visibleWindow;

constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kPointsPerInch = 72;

// A sheet as its maker publishes it, in points: paper, label, the first label's corner and the pitches.
struct Sheet
{
    QString name;
    QSizeF paper;
    QSizeF label;
    QPointF first;
    QSizeF pitch;
    int across;
    int down;

    [[nodiscard]] QRectF cell(int index) const
    {
        return {first + QPointF(index % across * pitch.width(), index / across * pitch.height()), label};
    }
};

const Sheet kLetter30{QStringLiteral("Address labels, 1 x 2-5/8 in (30 per sheet)"),
                      QSizeF(8.5, 11) * kPointsPerInch,
                      QSizeF(2.625, 1) * kPointsPerInch,
                      QPointF(0.1875, 0.5) * kPointsPerInch,
                      QSizeF(2.75, 1) * kPointsPerInch,
                      3,
                      10};
const Sheet kA4Sheet21{QStringLiteral("Address labels, 63.5 x 38.1 mm (21 per A4 sheet)"),
                       QSizeF(210, 297) * kPointsPerMm,
                       QSizeF(63.5, 38.1) * kPointsPerMm,
                       QPointF(7.25, 15.15) * kPointsPerMm,
                       QSizeF(66.04, 38.1) * kPointsPerMm,
                       3,
                       7};

// What one record must print: its lines as the design lays them out.
struct Addressee
{
    QString name;
    QString street;
    QString city;
};

// The records of tests/fixtures/merge/phone-export.vcf, in order; a contact with only a telephone
// number prints its name.
const std::vector<Addressee> kPhoneContacts{
    {QStringLiteral("Jürgen Müller"), QStringLiteral("Hauptstraße 12, Hinterhaus"),
     QStringLiteral("München")},
    {QStringLiteral("Chidi Okafor"), QStringLiteral("12 Palm Avenue"), QStringLiteral("Enugu")},
    {QStringLiteral("Marisol Reyes"), QStringLiteral("2207 Guadalupe St Apt 3B"), QStringLiteral("Austin")},
    {QStringLiteral("Plumber"), {}, {}},
    {QStringLiteral("Aiko Nakamura"), QStringLiteral("4-2-8 Shibakoen"), QStringLiteral("Minato-ku")},
    {QStringLiteral("Siobhán O'Brien"), QStringLiteral("Apartment 5, Claddagh Quay"),
     QStringLiteral("Galway")},
    {QStringLiteral("Søren Kierkegaard-Hansen"), QStringLiteral("Nørregade 7"),
     QStringLiteral("København K")},
};

// The records of tests/fixtures/merge/spreadsheet-export.csv, in order.
const std::vector<Addressee> kSpreadsheetRows{
    {QStringLiteral("Aoife Brennan"), QStringLiteral("Flat 2, 14 Mill Lane"), QStringLiteral("Cork")},
    {QStringLiteral("Bartholomew Achterberg-Vos"), QStringLiteral("Prinsengracht 263-267"),
     QStringLiteral("Amsterdam")},
    {QStringLiteral("Chloé Lefèvre"), QStringLiteral("27 rue du Faubourg Saint-Antoine"),
     QStringLiteral("Paris")},
    {QStringLiteral("Dmitri Volkov"), QStringLiteral("ul. Tverskaya 7, kv. 12"), QStringLiteral("Moskva")},
    {QStringLiteral("Elin Sørensen"), QStringLiteral("Strandvejen 112"), QStringLiteral("Hellerup")},
    {QStringLiteral("Fatima Al-Sayed"), QStringLiteral("\"The Old Forge\", Church Street"),
     QStringLiteral("Ludlow")},
    {QStringLiteral("Gabriel Okonkwo"), QStringLiteral("45 Allen Avenue"), QStringLiteral("Ikeja")},
    {QStringLiteral("Hannah Schmidt"), QStringLiteral("Kastanienallee 9"), QStringLiteral("Berlin")},
    {QStringLiteral("Ignacio Fernández"), QStringLiteral("Calle de Alcalá 48, 3º izda."),
     QStringLiteral("Madrid")},
    {QStringLiteral("Júlia Kovács"), QStringLiteral("Andrássy út 22"), QStringLiteral("Budapest")},
    {QStringLiteral("Kenji Watanabe"), QStringLiteral("3-1-1 Marunouchi"), QStringLiteral("Chiyoda-ku")},
    {QStringLiteral("Lucía Martínez"), QStringLiteral("Av. Corrientes 1234, piso 5"),
     QStringLiteral("Buenos Aires")},
};

// The words printed in each label of the sheet, in reading order and joined by spaces; words outside every
// label are gathered under -1.
std::map<int, QString> wordsByLabel(Poppler::Page& page, const Sheet& sheet)
{
    struct Word
    {
        QRectF box;
        QString text;
    };
    std::map<int, std::vector<Word>> found;
    for (const std::unique_ptr<Poppler::TextBox>& box : page.textList()) {
        int label = -1;
        for (int i = 0; i < sheet.across * sheet.down && label < 0; ++i)
            if (sheet.cell(i).contains(box->boundingBox()))
                label = i;
        found[label].push_back({box->boundingBox(), box->text().normalized(QString::NormalizationForm_KC)});
    }
    std::map<int, QString> text;
    for (auto& [label, words] : found) {
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
            return std::abs(a.box.center().y() - b.box.center().y()) > a.box.height() / 2
                       ? a.box.center().y() < b.box.center().y()
                       : a.box.left() < b.box.left();
        });
        QStringList line;
        for (const Word& word : words)
            line.append(word.text);
        text[label] = line.join(u' ');
    }
    return text;
}

// Each record's address lies in the label of its place on the sheet, the labels after the last record
// stay blank, and nothing is printed elsewhere. The design draws the name with a text effect, as
// outlines, so only the address lines are read back as words. A print queue's PDF printer driver writes its
// fonts without their letters' meaning: then only where the words lie is read.
void expectEveryRecordInItsLabel(const QString& pdfPath, const Sheet& sheet,
                                 const std::vector<Addressee>& records, bool lettersReadable)
{
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf && !pdf->isLocked()) << pdfPath.toStdString();
    ASSERT_EQ(pdf->numPages(), 1);
    const std::unique_ptr<Poppler::Page> page = pdf->page(0);
    EXPECT_NEAR(page->pageSizeF().width(), sheet.paper.width(), 1);
    EXPECT_NEAR(page->pageSizeF().height(), sheet.paper.height(), 1);
    const std::map<int, QString> labels = wordsByLabel(*page, sheet);
    EXPECT_FALSE(labels.count(-1)) << "printed outside the labels: " << labels.at(-1).toStdString();
    EXPECT_EQ(labels.size(), records.size());
    for (int k = 0; k < int(records.size()); ++k) {
        const Addressee& record = records[size_t(k)];
        SCOPED_TRACE(record.name.toStdString());
        const QString printed = labels.count(k) ? labels.at(k) : QString();
        EXPECT_FALSE(printed.isEmpty());
        if (!lettersReadable)
            continue;
        EXPECT_FALSE(printed.contains(QLatin1String("<<"))) << printed.toStdString();
        // A long street wraps, at a space or after a hyphen.
        const auto bare = [](const QString& text) {
            return text.normalized(QString::NormalizationForm_KC)
                .remove(QRegularExpression(QStringLiteral("\\s")));
        };
        for (const QString& line : {record.street, record.city})
            EXPECT_TRUE(bare(printed).contains(bare(line)))
                << line.toStdString() << " not in: " << printed.toStdString();
    }
    constexpr double kDpi = 36;
    const QImage picture = page->renderToImage(kDpi, kDpi).convertToFormat(QImage::Format_RGB32);
    for (int k = 0; k < sheet.across * sheet.down; ++k) {
        const QRect cell = QTransform::fromScale(kDpi / 72, kDpi / 72)
                               .mapRect(sheet.cell(k))
                               .toAlignedRect()
                               .adjusted(1, 1, -1, -1);
        int inked = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                inked += picture.valid(x, y) && qGray(picture.pixel(x, y)) < 240;
        if (k < int(records.size()))
            EXPECT_GT(inked, cell.width() * cell.height() / 2) << "label " << k << " is not printed";
        else
            EXPECT_EQ(inked, 0) << "label " << k << " is printed";
    }
}

// Where the sheet goes: a PDF file chosen in the file panel, or a queue of the test's own print server.
struct Outing
{
    QString folder;
    QString pdf;
    std::function<void(QWidget*, const char*)> shoot;
    QString queue;
    std::shared_ptr<pwtest::PrivateCupsServer> server;
};

Outing prepare(const char* name)
{
    Outing run;
    run.folder = pwtest::outputPath(QStringLiteral("journey-") + QLatin1String(name));
    QDir(run.folder).removeRecursively();
    QDir().mkpath(run.folder);
    run.pdf = QDir(run.folder).filePath(QStringLiteral("labels.pdf"));
    run.shoot = [folder = run.folder](QWidget* window, const char* shot) {
        ASSERT_TRUE(window) << shot;
        EXPECT_TRUE(window->grab().save(QDir(folder).filePath(QLatin1String(shot) + QStringLiteral(".png"))));
    };
    return run;
}

// A print server with an A4 queue and a Letter queue, each with a laser printer's margins.
Outing prepareWithQueue(const char* name, const QString& queue)
{
    Outing run = prepare(name);
    run.queue = queue;
    run.server = std::make_shared<pwtest::PrivateCupsServer>(QList<pwtest::PrivateCupsServer::Queue>{
        {QStringLiteral("Office-A4"), QStringLiteral("A4"), 12},
        {QStringLiteral("Office-Letter"), QStringLiteral("Letter"), 12}});
    return run;
}

// File > Mail Merge…, the source's page of the assistant.
std::vector<JourneyDriver::Step> mergeStart(const QString& source)
{
    return {
        {"File > Mail Merge…",
         [] { return visibleWindow<mw_WindowController>() && !QApplication::activeModalWidget(); },
         [] { choose(visibleWindow<mw_WindowController>(), "runMailMergeAssistant:"); }},
        {"the assistant asks for the source", [] { return modal<mrg_MergeWizard>() != nullptr; },
         [source] {
             auto* wizard = modal<mrg_MergeWizard>();
             pwtest::expectCentredOverItsWindow(wizard);
             auto* choice = childWithText<QRadioButton>(wizard, source);
             ASSERT_TRUE(choice);
             choice->click();
             childWithText<QPushButton>(wizard, QStringLiteral("Next"))->click();
         }},
    };
}

// File > Print… with "Fill the sheet" off, after the summary has said how many records print, to the
// outing's queue or to a PDF file; then the printed sheet is checked.
std::vector<JourneyDriver::Step> printSteps(const Outing& run, const Sheet& sheet,
                                            const std::vector<Addressee>& records)
{
    std::vector<JourneyDriver::Step> steps{
        {"File > Print…",
         [] { return visibleWindow<mw_WindowController>() && !QApplication::activeModalWidget(); },
         [] { choose(visibleWindow<mw_WindowController>(), "printDocument:"); }},
        {"the print panel says what the merge prints", [] { return modal<prn_PrintPanel>() != nullptr; },
         [run, sheet, records] {
             auto* panel = modal<prn_PrintPanel>();
             pwtest::expectCentredOverItsWindow(panel);
             ASSERT_TRUE(panel->mergeSummaryLabel());
             EXPECT_EQ(panel->mergeSummaryLabel()->text(),
                       QStringLiteral("%1 merge records will print.").arg(records.size()));
             const QString printer = run.queue.isEmpty() ? prn_PrintPanel::saveAsPdfTitle() : run.queue;
             const int index = panel->printerBox()->findText(printer);
             ASSERT_GE(index, 0) << printer.toStdString();
             panel->printerBox()->setCurrentIndex(index);
             // The sheet's own paper, named as people know it; the printer's margins lie within the
             // sheet's empty margins, so nothing is said about its edges.
             const QPageSize paper(sheet.paper, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
             EXPECT_EQ(panel->paperBox()->currentText(), paper.name());
             auto* labels = panel->findChild<QLabel*>(QStringLiteral("summary"));
             EXPECT_TRUE(labels && !labels->text().contains(QLatin1String("Edges")));
             auto* fill = childWithText<QCheckBox>(panel, QStringLiteral("Fill the sheet"));
             ASSERT_TRUE(fill);
             if (fill->isChecked())
                 fill->click();
             run.shoot(panel, "05-print-panel");
             panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
         }},
    };
    const auto check = [run, sheet, records](const QString& printed) {
        if (printed != run.pdf) {
            QFile::remove(run.pdf);
            EXPECT_TRUE(QFile::copy(printed, run.pdf));
        }
        expectEveryRecordInItsLabel(run.pdf, sheet, records, run.queue.isEmpty());
        QCoreApplication::exit(0);
    };
    if (run.queue.isEmpty()) {
        steps.push_back({"the file panel asks where the PDF goes",
                         [] { return modal<QFileDialog>() != nullptr; },
                         [run] { pwtest::answerFilePanel(run.pdf); }});
        steps.push_back(
            {"the sheet is printed",
             [run] { return !QApplication::activeModalWidget() && QFileInfo(run.pdf).size() > 0; },
             [run, check] { check(run.pdf); }});
    } else {
        steps.push_back(
            {"the queue prints the sheet",
             [run] { return !QApplication::activeModalWidget() && !run.server->printedFile().isEmpty(); },
             [run, check] { check(run.server->printedFile()); }});
    }
    return steps;
}

void drive(std::vector<JourneyDriver::Step> steps)
{
    pwtest::FakeDocumentInteraction interaction;
    JourneyDriver driver(std::move(steps), 60000);
    EXPECT_EQ(pwtest::runJourney(driver, interaction), 0);
    EXPECT_TRUE(driver.failedStep().isEmpty()) << "waited in vain: " << driver.failedStep().toStdString();
    EXPECT_TRUE(driver.finished());
}

void append(std::vector<JourneyDriver::Step>& steps, std::vector<JourneyDriver::Step> more)
{
    for (JourneyDriver::Step& step : more)
        steps.push_back(std::move(step));
}

const QString kDesign = QStringLiteral("Seaside Address Label");

// The design on its US sheet, merged with every contact of a phone's export.
void phoneContactsJourney(const Outing& run)
{
    std::vector<JourneyDriver::Step> steps =
        pwtest::readyMadeProjectSteps(QStringLiteral("seaside address"), kDesign, run.shoot);
    append(steps, {{"the label window shows", [] { return visibleWindow<mw_WindowController>() != nullptr; },
                    [run] {
                        auto* window = visibleWindow<mw_WindowController>();
                        EXPECT_EQ(window->currentPanel()->labelLayout().numberAcross(), kLetter30.across);
                        run.shoot(window, "03-design");
                    }}});
    append(steps, mergeStart(QStringLiteral("People and groups of an address book (vCard files)")));
    append(steps,
           {{"the assistant asks for the address book",
             [] {
                 auto* wizard = modal<mrg_MergeWizard>();
                 return wizard && childWithText<QPushButton>(wizard, QStringLiteral("Address Book Files..."));
             },
             [] {
                 childWithText<QPushButton>(modal<mrg_MergeWizard>(), QStringLiteral("Address Book Files..."))
                     ->click();
             }},
            {"the file panel asks for the vCard file", [] { return modal<QFileDialog>() != nullptr; },
             [] { pwtest::answerFilePanel(pwtest::fixturePath(QStringLiteral("merge/phone-export.vcf"))); }},
            // A phone's export has no groups: nobody picked, everyone is merged.
            {"the assistant lists the people",
             [] {
                 auto* wizard = modal<mrg_MergeWizard>();
                 if (!wizard)
                     return false;
                 for (auto* list : wizard->findChildren<QListWidget*>())
                     if (list->count() == int(kPhoneContacts.size()))
                         return true;
                 return false;
             },
             [run] {
                 auto* wizard = modal<mrg_MergeWizard>();
                 EXPECT_TRUE(wizard->problemText().isEmpty()) << wizard->problemText().toStdString();
                 run.shoot(wizard, "04-merge-assistant");
                 childWithText<QPushButton>(wizard, QStringLiteral("Finish"))->click();
             }}});
    append(steps, printSteps(run, kLetter30, kPhoneContacts));
    drive(std::move(steps));
}

// The design moved onto A4 stock in Document Setup, merged with every row of a spreadsheet's export.
void spreadsheetJourney(const Outing& run)
{
    std::vector<JourneyDriver::Step> steps =
        pwtest::readyMadeProjectSteps(QStringLiteral("seaside address"), kDesign, run.shoot);
    append(steps,
           {{"the label window shows", [] { return visibleWindow<mw_WindowController>() != nullptr; },
             [] { choose(visibleWindow<mw_WindowController>(), "runDocumentSetup:"); }},
            {"Document Setup offers the label sheets", [] { return modal<ui_DocumentSettings>() != nullptr; },
             [run] { pwtest::chooseLabelSheet(kA4Sheet21.name, run.shoot, "03-document-setup"); }},
            {"the page is one label of the A4 sheet",
             [] {
                 auto* window = visibleWindow<mw_WindowController>();
                 return window && !QApplication::activeModalWidget() &&
                        window->currentPanel()->labelLayout().numberDown() == kA4Sheet21.down;
             },
             [run] { run.shoot(visibleWindow<mw_WindowController>(), "03-design"); }}});
    append(steps, mergeStart(QStringLiteral("A text file of comma, tab or semicolon separated values")));
    append(steps,
           {{"the assistant asks for the data file",
             [] {
                 auto* wizard = modal<mrg_MergeWizard>();
                 return wizard && childWithText<QPushButton>(wizard, QStringLiteral("Choose..."));
             },
             [] {
                 auto* wizard = modal<mrg_MergeWizard>();
                 auto* firstRow =
                     childWithText<QCheckBox>(wizard, QStringLiteral("The first row names the fields"));
                 ASSERT_TRUE(firstRow);
                 if (!firstRow->isChecked())
                     firstRow->click();
                 childWithText<QPushButton>(wizard, QStringLiteral("Choose..."))->click();
             }},
            {"the file panel asks for the data file", [] { return modal<QFileDialog>() != nullptr; },
             [] {
                 pwtest::answerFilePanel(pwtest::fixturePath(QStringLiteral("merge/spreadsheet-export.csv")));
             }},
            {"the assistant shows the first row",
             [] {
                 auto* wizard = modal<mrg_MergeWizard>();
                 return wizard && childWithText<QLabel>(
                                      wizard, QStringLiteral("Record 1 of %1").arg(kSpreadsheetRows.size()));
             },
             [run] {
                 auto* wizard = modal<mrg_MergeWizard>();
                 EXPECT_TRUE(wizard->problemText().isEmpty()) << wizard->problemText().toStdString();
                 run.shoot(wizard, "04-merge-assistant");
                 childWithText<QPushButton>(wizard, QStringLiteral("Finish"))->click();
             }}});
    append(steps, printSteps(run, kA4Sheet21, kSpreadsheetRows));
    drive(std::move(steps));
}

TEST(LabelDesignJourney, PhoneContactsOnTheUsSheet)
{
    const pwtest::ScopedUsEnglishLocale american;
    phoneContactsJourney(prepare("phone-contacts"));
}

TEST(LabelDesignJourney, SpreadsheetRowsOnA4Stock)
{
    // A person in Germany with A4 label stock.
    const pwtest::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    spreadsheetJourney(prepare("spreadsheet-a4"));
}

// Through a print queue as a person prints: each sheet on a queue whose paper is the other one still
// prints on its own paper, at its labels, whatever the printer's margins.
TEST(LabelDesignJourney, UsSheetThroughAnA4PrintQueue)
{
    const pwtest::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    const Outing run = prepareWithQueue("queue-us-sheet", QStringLiteral("Office-A4"));
    if (!run.server->unavailableReason().isEmpty())
        GTEST_SKIP() << "No print server: " << run.server->unavailableReason().toStdString();
    phoneContactsJourney(run);
}

TEST(LabelDesignJourney, A4SheetThroughALetterPrintQueue)
{
    const pwtest::ScopedUsEnglishLocale american;
    const Outing run = prepareWithQueue("queue-a4-sheet", QStringLiteral("Office-Letter"));
    if (!run.server->unavailableReason().isEmpty())
        GTEST_SKIP() << "No print server: " << run.server->unavailableReason().toStdString();
    spreadsheetJourney(run);
}

} // namespace
