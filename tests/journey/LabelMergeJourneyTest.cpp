#include <gtest/gtest.h>

#include <memory>

#include <poppler-qt6.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTreeView>

#include "JourneyDriver.h"
#include "LabelJourneySteps.h"
#include "JourneySteps.h"
#include "JourneyWindows.h"
#include "app/PreferencesDefaultsKeys.h"
#include "app/mw_ProgramMain.h"
#include "app/mw_UserExperienceRegistry.h"
#include "app/wc_RolloverButton.h"
#include "app/wc_WelcomeWindow.h"
#include "collections/cp_BrowseItem.h"
#include "collections/cp_BrowseView.h"
#include "collections/cp_ChooseProjectsController.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_LabelLayout.h"
#include "document/mw_MergeSettings.h"
#include "document/mw_Panel.h"
#include "document/mw_Placement.h"
#include "document/mw_SiteBodyText.h"
#include "editors/mw_BodyTextEditorView.h"
#include "merge/mrg_MergeWizard.h"
#include "platform/UserDefaults.h"
#include "printing/prn_PrintPanel.h"
#include "printing/ui_DocumentSettings.h"
#include "support/EventScript.h"
#include "support/FakeDocumentInteraction.h"
#include "support/TestSupport.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_ZoomScrollView.h"

// A label sheet from the Welcome window to the printed sheet: a blank address label on a sheet of 30,
// a text of three merge fields typed in place, a ten-record data file chosen in the Mail Merge
// assistant, saved, closed, opened again, printed to PDF and sent as JPEG pictures.
namespace {

using pwtest::answerFilePanel;
using pwtest::childWithText;
using pwtest::choose;
using pwtest::clickPage;
using pwtest::dragPage;
using pwtest::JourneyDriver;
using pwtest::modal;
using pwtest::press;
using pwtest::rowOfTitle;
using pwtest::runJourney;
using pwtest::type;
using pwtest::viewportPointOfPanelPoint;
using pwtest::visibleWindow;
using pwtest::welcomeButton;

constexpr char kSheetPreset[] = "Address labels, 1 x 2-5/8 in (30 per sheet)";
constexpr int kAcross = 3;
constexpr int kDown = 10;
constexpr double kPointsPerUnit = 72.0 / 256.0;
// The text typed into the label: one merge field per line.
const QString kFieldText = QStringLiteral("<<Name>>\n<<Street>>\n<<City>>");

struct Address
{
    QString name;
    QString street;
    QString city;
};

// The records of tests/fixtures/merge/ten-addresses.csv, in order.
const std::vector<Address>& addresses()
{
    static const std::vector<Address> list{
        // A street of three lines, as a mail program exports it: five lines fit the label in smaller type.
        {QStringLiteral("Zoë Łukasiewicz"), QStringLiteral("Flat 2\nMill House\n14 Mill Lane"),
         QStringLiteral("Kraków")},
        {QStringLiteral("Ahmed Farouk"), QStringLiteral("3 Harbour Road"), QStringLiteral("Alexandria")},
        {QStringLiteral("Brigitte Olsen"), QStringLiteral("Unit 7, Quay Street"), QStringLiteral("Bergen")},
        {QStringLiteral("Carlos Mendes"), QStringLiteral("88 Rua Augusta"), QStringLiteral("Lisboa")},
        {QStringLiteral("Dana Whitfield"), QStringLiteral("5 Birch Close"), QStringLiteral("Leeds")},
        {QStringLiteral("Emeka Obi"), QStringLiteral("21 Marina Drive"), QStringLiteral("Lagos")},
        {QStringLiteral("Fiona Gallagher"), QStringLiteral("9 Church Hill"), QStringLiteral("Galway")},
        {QStringLiteral("Gustav Lindqvist"), QStringLiteral("40 Storgatan"), QStringLiteral("Uppsala")},
        {QStringLiteral("Hiroko Tanabe"), QStringLiteral("2-6 Sakura Avenue"), QStringLiteral("Sapporo")},
        {QStringLiteral("Ivan Petrov"), QStringLiteral("17 Nevsky Prospekt"), QStringLiteral("Novgorod")},
    };
    return list;
}

QString output(const QString& name)
{
    return pwtest::outputPath(QStringLiteral("journey-labels/") + name);
}

void shoot(QWidget* window, const char* name)
{
    ASSERT_TRUE(window) << name;
    const QImage shot = window->grab().toImage();
    EXPECT_FALSE(shot.isNull()) << name;
    EXPECT_TRUE(shot.save(output(QStringLiteral("%1.png").arg(QLatin1String(name))))) << name;
}

std::shared_ptr<mw_SiteBodyText> onlyText(mw_WindowController* window)
{
    const std::shared_ptr<mw_Panel> panel = window ? window->currentPanel() : nullptr;
    if (!panel || panel->sites().size() != 1)
        return nullptr;
    return std::dynamic_pointer_cast<mw_SiteBodyText>(panel->sites().front());
}

// The steps of the Mail Merge assistant, from File > Mail Merge… to Finish with the fixture's records.
std::vector<JourneyDriver::Step> mergeSteps(const char* shotPrefix)
{
    const QString prefix = QLatin1String(shotPrefix);
    return {
        {"File > Mail Merge…", [] { return visibleWindow<mw_WindowController>() != nullptr; },
         [] { choose(visibleWindow<mw_WindowController>(), "runMailMergeAssistant:"); }},
        {"the assistant asks for the source", [] { return modal<mrg_MergeWizard>() != nullptr; },
         [] {
             auto* wizard = modal<mrg_MergeWizard>();
             auto* file = childWithText<QRadioButton>(
                 wizard, QStringLiteral("A text file of comma, tab or semicolon separated values"));
             ASSERT_TRUE(file);
             file->click();
             childWithText<QPushButton>(wizard, QStringLiteral("Next"))->click();
             auto* firstRow =
                 childWithText<QCheckBox>(wizard, QStringLiteral("The first row names the fields"));
             ASSERT_TRUE(firstRow && firstRow->isVisible());
             firstRow->click();
             // Opens the file panel, in whose loop the journey goes on.
             childWithText<QPushButton>(wizard, QStringLiteral("Choose..."))->click();
         }},
        {"the file panel asks for the data file", [] { return modal<QFileDialog>() != nullptr; },
         [] { answerFilePanel(pwtest::fixturePath(QStringLiteral("merge/ten-addresses.csv"))); }},
        {"the assistant shows the first record",
         [] {
             auto* wizard = modal<mrg_MergeWizard>();
             return wizard && childWithText<QLabel>(wizard, QStringLiteral("Record 1 of 10"));
         },
         [prefix] {
             auto* wizard = modal<mrg_MergeWizard>();
             EXPECT_TRUE(wizard->problemText().isEmpty()) << wizard->problemText().toStdString();
             auto* table = wizard->findChild<QTableWidget*>();
             ASSERT_TRUE(table);
             ASSERT_EQ(table->rowCount(), 3);
             EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Name"));
             EXPECT_EQ(table->item(0, 1)->text(), addresses()[0].name);
             EXPECT_EQ(table->item(1, 1)->text(), addresses()[0].street);
             // The last record, as a person checks the end of the file.
             childWithText<QPushButton>(wizard, QStringLiteral("Last"))->click();
             EXPECT_TRUE(childWithText<QLabel>(wizard, QStringLiteral("Record 10 of 10")));
             EXPECT_EQ(table->item(2, 1)->text(), addresses()[9].city);
             shoot(wizard, (prefix + QStringLiteral("-merge-assistant")).toUtf8().constData());
             childWithText<QPushButton>(wizard, QStringLiteral("Finish"))->click();
         }},
    };
}

// The label cell (0-based, across then down) a point of the printed page lies in, or -1.
int labelCellAt(const QPointF& point, const QSizeF& paper)
{
    // The sheet's grid in points; the sheet is centred on the paper.
    const double width = 672 * kPointsPerUnit, height = 256 * kPointsPerUnit;
    const double left = 48 * kPointsPerUnit, top = 128 * kPointsPerUnit, gap = 32 * kPointsPerUnit;
    const QSizeF sheet = QSizeF(2176, 2816) * kPointsPerUnit;
    const QPointF origin(std::max(0.0, (paper.width() - sheet.width()) / 2) + left,
                         std::max(0.0, (paper.height() - sheet.height()) / 2) + top);
    const QPointF local = point - origin;
    const int column = int(std::floor(local.x() / (width + gap)));
    const int row = int(std::floor(local.y() / height));
    if (column < 0 || column >= kAcross || row < 0 || row >= kDown ||
        local.x() - column * (width + gap) > width)
        return -1;
    return row * kAcross + column;
}

// Each record's lines are printed once, all in the label of that record.
void expectOneLabelPerRecord(const QString& pdfPath, const std::vector<Address>& records)
{
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    ASSERT_TRUE(pdf && !pdf->isLocked()) << pdfPath.toStdString();
    ASSERT_EQ(pdf->numPages(), 1);
    const std::unique_ptr<Poppler::Page> page = pdf->page(0);
    const QSizeF paper = page->pageSizeF();
    // Ligatures ("fi") come back as their letters.
    const QString all = page->text(QRectF()).normalized(QString::NormalizationForm_KC);
    EXPECT_FALSE(all.contains(QLatin1String("<<"))) << all.toStdString();
    QSet<int> cells;
    for (int k = 0; k < int(records.size()); ++k) {
        const Address& address = records[size_t(k)];
        const QStringList lines = QStringList{address.name, address.street, address.city}.join(u'\n').split(
            u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            EXPECT_EQ(all.count(line), 1) << line.toStdString();
            const QList<QRectF> found = page->search(line);
            ASSERT_EQ(found.size(), 1) << line.toStdString();
            EXPECT_EQ(labelCellAt(found.front().center(), paper), k) << line.toStdString();
        }
        cells.insert(labelCellAt(page->search(address.name).front().center(), paper));
    }
    EXPECT_EQ(cells.size(), records.size());
}

// From the Welcome window to a blank address label of the sheet with `fieldText` typed into a new text.
std::vector<JourneyDriver::Step> addressLabelSteps(const QString& fieldText)
{
    std::vector<JourneyDriver::Step> steps =
        pwtest::newBlankProjectSteps(QStringLiteral("Labels"), QStringLiteral("Address Label"), shoot);
    steps.insert(
        steps.end(),
        {
            {"the label window shows", [] { return visibleWindow<mw_WindowController>() != nullptr; },
             [] {
                 auto* window = visibleWindow<mw_WindowController>();
                 shoot(window, "03-label-window");
                 choose(window, "runDocumentSetup:");
             }},
            {"Document Setup offers the label sheets", [] { return modal<ui_DocumentSettings>() != nullptr; },
             [] { pwtest::chooseLabelSheet(QLatin1String(kSheetPreset), shoot, "04-document-setup"); }},
            {"the page is one label of the sheet",
             [] {
                 auto* window = visibleWindow<mw_WindowController>();
                 return window && !QApplication::activeModalWidget() && window->currentPanel() &&
                        window->currentPanel()->labelLayout().numberAcross() == kAcross;
             },
             [] {
                 auto* window = visibleWindow<mw_WindowController>();
                 EXPECT_EQ(window->currentPanel()->labelLayout().numberDown(), kDown);
                 // The dialogs have closed: the window manager gives the window back the keyboard.
                 QApplication::setActiveWindow(window);
                 choose(window, "insertBodyText:");
             }},
            // The new text opens for typing, its placeholder selected: the keys replace it.
            {"the text opens for typing",
             [] {
                 auto* window = visibleWindow<mw_WindowController>();
                 auto* view = window ? window->findChild<mw_BodyTextEditorView*>() : nullptr;
                 return onlyText(window) && view && view->isVisible();
             },
             [fieldText] {
                 auto* window = visibleWindow<mw_WindowController>();
                 auto* view = window->findChild<mw_BodyTextEditorView*>();
                 EXPECT_EQ(view->selectedText(), QStringLiteral("Your text here"));
                 type(view, fieldText);
                 EXPECT_EQ(view->document()->toPlainText(), fieldText);
                 shoot(window, "05-typing-fields");
                 // A click beside the page ends the editing.
                 clickPage(window->scrollView()->viewport(), QPointF(4, 4));
             }},
            {"the text holds the merge fields",
             [fieldText] {
                 auto* window = visibleWindow<mw_WindowController>();
                 const auto text = onlyText(window);
                 return text && text->text() == fieldText && !window->findChild<mw_BodyTextEditorView*>();
             },
             [] {
                 // The new text box fits the one-inch label: no dragging is needed to bring it on.
                 auto* window = visibleWindow<mw_WindowController>();
                 const std::shared_ptr<mw_Panel> panel = window->currentPanel();
                 const auto text = onlyText(window);
                 const QSizeF size = text->placement()->size();
                 const QRectF box(panel->transformPointToPanelFromLegacyPanel(text->placement()->pivot()) -
                                      QPointF(size.width(), size.height()) / 2,
                                  size);
                 EXPECT_TRUE(panel->placement().contains(box))
                     << box.x() << ", " << box.y() << " " << box.width() << " x " << box.height();
                 shoot(window, "06-fields-on-the-label");
             }},
        });
    return steps;
}

TEST(LabelJourney, TenMergedAddressLabelsFromTheWelcomeWindow)
{
    pwtest::FakeDocumentInteraction interaction;
    const QString saved = output(QStringLiteral("Addresses.plwx"));
    const QString printed = output(QStringLiteral("labels.pdf"));
    QFile::remove(saved);
    QFile::remove(printed);
    interaction.saveLocations.push_back(QUrl::fromLocalFile(saved));
    interaction.openLocations.push_back({QUrl::fromLocalFile(saved)});

    // The mail program receives the JPEG pictures.
    QStringList mailed;
    const pf::ServiceOverride<mw_DocumentCommands::MailFiles> mail([&mailed](const QStringList& files) {
        for (const QString& file : files) {
            const QString kept = output(QStringLiteral("mailed-") + QFileInfo(file).fileName());
            QFile::remove(kept);
            if (QFile::copy(file, kept))
                mailed.append(kept);
        }
        return !files.isEmpty();
    });

    std::vector<JourneyDriver::Step> steps = addressLabelSteps(kFieldText);
    for (JourneyDriver::Step& step : mergeSteps("08"))
        steps.push_back(std::move(step));
    const std::vector<JourneyDriver::Step> rest{
        {"the assistant has finished, File > Save As…",
         [] { return visibleWindow<mw_WindowController>() && !QApplication::activeModalWidget(); },
         [] {
             auto* window = visibleWindow<mw_WindowController>();
             shoot(window, "09-merged");
             choose(window, "saveDocumentAs:");
         }},
        {"the project is saved",
         [saved] {
             auto* window = visibleWindow<mw_WindowController>();
             return window && QFileInfo::exists(saved) && !window->document()->isDocumentEdited();
         },
         [saved] { choose(visibleWindow<mw_WindowController>(), "performClose:"); }},
        {"the window closes and the Welcome window comes back",
         [] { return !visibleWindow<mw_WindowController>() && welcomeButton("onOpenFile:") != nullptr; },
         [] { welcomeButton("onOpenFile:")->click(); }},
        {"the saved project opens",
         [saved] {
             auto* window = visibleWindow<mw_WindowController>();
             return window && window->document() && window->document()->fileUrl().toLocalFile() == saved;
         },
         [] {
             auto* window = visibleWindow<mw_WindowController>();
             QApplication::setActiveWindow(window);
             shoot(window, "10-reopened");
             const std::shared_ptr<mw_Panel> panel = window->currentPanel();
             ASSERT_TRUE(panel);
             EXPECT_EQ(panel->labelLayout().numberAcross(), kAcross);
             EXPECT_EQ(panel->labelLayout().numberDown(), kDown);
             const auto text = onlyText(window);
             ASSERT_TRUE(text);
             EXPECT_EQ(text->text(), kFieldText);
         }},
    };
    for (const JourneyDriver::Step& step : rest)
        steps.push_back(step);
    // The project file keeps no merge data: the person picks the file again before printing.
    for (JourneyDriver::Step& step : mergeSteps("11"))
        steps.push_back(std::move(step));
    const std::vector<JourneyDriver::Step> printing{
        {"File > Print…",
         [] { return visibleWindow<mw_WindowController>() && !QApplication::activeModalWidget(); },
         [] { choose(visibleWindow<mw_WindowController>(), "printDocument:"); }},
        {"the print panel shows", [] { return modal<prn_PrintPanel>() != nullptr; },
         [] {
             auto* panel = modal<prn_PrintPanel>();
             ASSERT_TRUE(panel->mergeSummaryLabel());
             EXPECT_EQ(panel->mergeSummaryLabel()->text(), QStringLiteral("10 merge records will print."));
             panel->printerBox()->setCurrentIndex(
                 panel->printerBox()->findText(prn_PrintPanel::saveAsPdfTitle()));
             auto* fill = childWithText<QCheckBox>(panel, QStringLiteral("Fill the sheet"));
             ASSERT_TRUE(fill);
             if (fill->isChecked())
                 fill->click();
             shoot(panel, "12-print-panel");
             // OK asks where the PDF goes, in a file panel whose loop the journey goes on in.
             panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
         }},
        // A name typed without its extension gets ".pdf".
        {"the file panel asks where the PDF goes", [] { return modal<QFileDialog>() != nullptr; },
         [printed] { answerFilePanel(printed.chopped(4)); }},
        {"the sheet is printed",
         [printed] { return !QApplication::activeModalWidget() && QFileInfo(printed).size() > 0; },
         [printed] {
             expectOneLabelPerRecord(printed, addresses());
             choose(visibleWindow<mw_WindowController>(), "runSendViaEmailJPEG:");
         }},
        {"the label goes out as a JPEG picture", [&mailed] { return !mailed.isEmpty(); },
         [&mailed] {
             ASSERT_EQ(mailed.size(), 1);
             const QImage picture(mailed.front());
             ASSERT_FALSE(picture.isNull());
             EXPECT_EQ(QImageReader(mailed.front()).format(), "jpeg");
             // The text is drawn: dark letters on the light background.
             int dark = 0;
             for (int y = 0; y < picture.height(); y += 2)
                 for (int x = 0; x < picture.width(); x += 2)
                     dark += qGray(picture.pixel(x, y)) < 64;
             EXPECT_GT(dark, 100);
             auto* window = visibleWindow<mw_WindowController>();
             shoot(window, "13-printed");
             choose(window, "performClose:");
         }},
        {"the window closes", [] { return !visibleWindow<mw_WindowController>(); },
         [] { QCoreApplication::exit(0); }},
    };
    for (const JourneyDriver::Step& step : printing)
        steps.push_back(step);

    JourneyDriver driver(std::move(steps), 60000);
    EXPECT_EQ(pwtest::runJourney(driver, interaction), 0);
    EXPECT_TRUE(driver.failedStep().isEmpty()) << "waited in vain: " << driver.failedStep().toStdString();
    EXPECT_TRUE(driver.finished());
}

// A person who first picks someone of a phone's address book and then chooses the export of several address
// programs instead: the new book starts with no choice and says who has no postal address, and every
// card prints once in its label with its name and address as written, whatever the form of the card:
// folded lines, a street of three lines, Shift_JIS in 8 bits and in quoted-printable, a display name
// and no structured one, no address at all.
TEST(LabelJourney, AddressBooksAsTheirProgramsWriteThem)
{
    const QString bookFields = QStringLiteral("<<FirstName>> <<LastName>>\n<<HomeStreet>>\n<<HomeCity>>");
    const std::vector<Address> people{
        {QStringLiteral("Eleanor Whitaker"), QStringLiteral("221 Larkspur Boulevard"),
         QStringLiteral("Port Townsend")},
        {QStringLiteral("Astrid Lindgren"), QStringLiteral("Flat 2\nMill House\n14 Mill Lane"),
         QStringLiteral("Leeds")},
        {QStringLiteral("太郎 山田"), QStringLiteral("銀座1-2-3"), QStringLiteral("中央区")},
        {QStringLiteral("花子 佐藤"), QStringLiteral("梅田2-4-9"), QStringLiteral("大阪市")},
        {QStringLiteral("Priya Raman"), QStringLiteral("14 Canal Street"), QStringLiteral("Manchester")},
        {QStringLiteral("Tomas Novak"), {}, {}},
    };
    pwtest::FakeDocumentInteraction interaction;
    const QString printed = output(QStringLiteral("address-books.pdf"));
    QFile::remove(printed);
    const auto peopleList = [] {
        auto* wizard = modal<mrg_MergeWizard>();
        return wizard ? wizard->findChild<QListWidget*>(QStringLiteral("people")) : nullptr;
    };
    std::vector<JourneyDriver::Step> steps = addressLabelSteps(bookFields);
    const std::vector<JourneyDriver::Step> merging{
        {"File > Mail Merge…",
         [] { return visibleWindow<mw_WindowController>() && !QApplication::activeModalWidget(); },
         [] { choose(visibleWindow<mw_WindowController>(), "runMailMergeAssistant:"); }},
        {"the assistant asks for the source", [] { return modal<mrg_MergeWizard>() != nullptr; },
         [] {
             auto* wizard = modal<mrg_MergeWizard>();
             childWithText<QRadioButton>(wizard, QStringLiteral("People and groups of an address book (vCard files)"))
                 ->click();
             childWithText<QPushButton>(wizard, QStringLiteral("Next"))->click();
             childWithText<QPushButton>(wizard, QStringLiteral("Address Book Files..."))->click();
         }},
        {"the file panel asks for the phone's export", [] { return modal<QFileDialog>() != nullptr; },
         [] { answerFilePanel(pwtest::fixturePath(QStringLiteral("merge/phone-export.vcf"))); }},
        {"the assistant lists the phone's people",
         [peopleList] { return peopleList() && peopleList()->count() == 7; },
         [peopleList] {
             peopleList()->item(0)->setSelected(true);
             childWithText<QPushButton>(modal<mrg_MergeWizard>(), QStringLiteral("Address Book Files..."))
                 ->click();
         }},
        {"the file panel asks for the other export", [] { return modal<QFileDialog>() != nullptr; },
         [] { answerFilePanel(pwtest::fixturePath(QStringLiteral("merge/exporters.vcf"))); }},
        {"the assistant lists the other book's people, none picked",
         [peopleList, &people] { return peopleList() && peopleList()->count() == int(people.size()); },
         [peopleList, &people] {
             auto* wizard = modal<mrg_MergeWizard>();
             EXPECT_TRUE(peopleList()->selectedItems().isEmpty());
             EXPECT_EQ(wizard->settings()->mergeRecords().size(), people.size());
             const QString problem = wizard->findChild<QLabel*>(QStringLiteral("problem"))->text();
             EXPECT_TRUE(problem.contains(QStringLiteral("1 person has no postal address."))) << problem.toStdString();
             EXPECT_LE(wizard->frameGeometry().height(), 1000);
             shoot(wizard, "20-address-books");
             childWithText<QPushButton>(wizard, QStringLiteral("Finish"))->click();
         }},
        {"File > Print…",
         [] { return visibleWindow<mw_WindowController>() && !QApplication::activeModalWidget(); },
         [] { choose(visibleWindow<mw_WindowController>(), "printDocument:"); }},
        {"the print panel says what prints", [] { return modal<prn_PrintPanel>() != nullptr; },
         [&people] {
             auto* panel = modal<prn_PrintPanel>();
             ASSERT_TRUE(panel->mergeSummaryLabel());
             EXPECT_EQ(panel->mergeSummaryLabel()->text(),
                       QStringLiteral("%1 merge records will print.").arg(people.size()));
             panel->printerBox()->setCurrentIndex(panel->printerBox()->findText(prn_PrintPanel::saveAsPdfTitle()));
             auto* fill = childWithText<QCheckBox>(panel, QStringLiteral("Fill the sheet"));
             ASSERT_TRUE(fill);
             if (fill->isChecked())
                 fill->click();
             panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
         }},
        {"the file panel asks where the PDF goes", [] { return modal<QFileDialog>() != nullptr; },
         [printed] { answerFilePanel(printed); }},
        {"the sheet is printed",
         [printed] { return !QApplication::activeModalWidget() && QFileInfo(printed).size() > 0; },
         [printed, &people] {
             expectOneLabelPerRecord(printed, people);
             QCoreApplication::exit(0);
         }},
    };
    for (const JourneyDriver::Step& step : merging)
        steps.push_back(step);
    JourneyDriver driver(std::move(steps), 60000);
    EXPECT_EQ(pwtest::runJourney(driver, interaction), 0);
    EXPECT_TRUE(driver.failedStep().isEmpty()) << "waited in vain: " << driver.failedStep().toStdString();
    EXPECT_TRUE(driver.finished());
}

} // namespace
