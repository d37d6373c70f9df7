#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include <poppler-qt6.h>

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include "JourneyDriver.h"
#include "JourneySteps.h"
#include "JourneyWindows.h"
#include "document/mw_Document.h"
#include "document/mw_LabelLayout.h"
#include "document/mw_Panel.h"
#include "document/mw_Placement.h"
#include "document/mw_SiteBodyText.h"
#include "platform/AttributedString.h"
#include "editors/cal_DatePickerController.h"
#include "editors/mw_BodyTextEditPanelController.h"
#include "editors/mw_BodyTextEditor.h"
#include "editors/mw_BodyTextEditorView.h"
#include "printing/prn_PrintPanel.h"
#include "support/ScopedLocale.h"
#include "support/TestSupport.h"
#include "workspace/mw_ZoomScrollView.h"

// Each project type from the Welcome window to the printed sheet: Start from Scratch, the blank of the
// type in the chooser, a text typed in place, a picture dropped on the page, printed to PDF, and the PDF
// read back. Each runs the program once, in a process of its own (ctest runs one test per process).
namespace {

using pwtest::JourneyDriver;
using pwtest::modal;
using pwtest::visibleWindow;

constexpr double kPointsPerUnit = 72.0 / 256.0;
const QString kWords = QStringLiteral("Plumewick");

struct Journey
{
    QString folder;
    QString pdf;
    QString picture;
    // The picture's drop point, from the page's centre (1/256 inch).
    QPointF dropOffset;
};

// One label cell of the printed sheet: the grid of the page's label layout, the sheet centred on the paper.
std::vector<QRectF> labelCells(const mw_Panel& panel, const QSizeF& paper)
{
    const mw_LabelLayout sheet = panel.labelLayout();
    const QSizeF label = panel.placement().size();
    const QSizeF size = sheet.pageSize(label) * kPointsPerUnit;
    const QPointF origin((paper.width() - size.width()) / 2, (paper.height() - size.height()) / 2);
    std::vector<QRectF> cells;
    for (int row = 0; row < sheet.numberDown(); ++row)
        for (int column = 0; column < sheet.numberAcross(); ++column)
            cells.emplace_back(
                origin + QPointF(sheet.leftMargin() + column * (sheet.horizontalPitch() + label.width()),
                                 sheet.topMargin() + row * (sheet.verticalPitch() + label.height())) *
                             kPointsPerUnit,
                label * kPointsPerUnit);
    return cells;
}

// The words' boxes on the page.
std::vector<QRectF> wordsAt(Poppler::Page& page, const QString& words)
{
    const QList<QRectF> found = page.search(words);
    return {found.begin(), found.end()};
}

// A picture whose left half is red and right half blue, so that a mirrored print shows.
QString writePicture(const QString& folder)
{
    QImage image(64, 32, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 32, Qt::red);
    painter.fillRect(32, 0, 32, 32, Qt::blue);
    painter.end();
    const QString path = QDir(folder).filePath(QStringLiteral("halves.png"));
    EXPECT_TRUE(image.save(path));
    return path;
}

// Where on the printed page (points) the picture's red and blue halves lie, by their centres.
std::pair<QPointF, QPointF> halvesOf(Poppler::Page& page)
{
    const QImage image = page.renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
    QPointF sums[2];
    int counts[2] = {0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int which = c.red() > 200 && c.green() < 60 && c.blue() < 60   ? 0
                              : c.blue() > 200 && c.green() < 60 && c.red() < 60 ? 1
                                                                                 : -1;
            if (which >= 0) {
                sums[which] += QPointF(x, y);
                ++counts[which];
            }
        }
    if (counts[0] == 0 || counts[1] == 0)
        return {};
    return {sums[0] / counts[0], sums[1] / counts[1]};
}

std::vector<JourneyDriver::Step> steps(const QString& category, const QString& title, Journey& j,
                                       std::function<void(Poppler::Document&, mw_WindowController&)> check)
{
    const auto shoot = [&j](QWidget* window, const char* name) {
        ASSERT_TRUE(window) << name;
        EXPECT_TRUE(
            window->grab().save(QDir(j.folder).filePath(QLatin1String(name) + QStringLiteral(".png"))));
    };
    std::vector<JourneyDriver::Step> all = pwtest::newBlankProjectSteps(category, title, shoot);
    const auto window = [] { return visibleWindow<mw_WindowController>(); };
    const auto text = [window]() -> std::shared_ptr<mw_SiteBodyText> {
        const std::shared_ptr<mw_Panel> panel = window() ? window()->currentPanel() : nullptr;
        if (!panel)
            return nullptr;
        for (const auto& site : panel->sites())
            if (auto words = std::dynamic_pointer_cast<mw_SiteBodyText>(site);
                words && !words->isCalendarElement())
                return words;
        return nullptr;
    };
    const std::vector<JourneyDriver::Step> rest{
        {"the project window shows", [window] { return window() && !QApplication::activeModalWidget(); },
         [window, shoot] {
             shoot(window(), "03-new-project");
             // The chooser has closed: the window manager gives the window the keyboard.
             QApplication::setActiveWindow(window());
             pwtest::choose(window(), "insertBodyText:");
         }},
        // The new text opens for typing, its placeholder selected: the keys replace it.
        {"the new text opens for typing",
         [window, text] {
             auto* view = window() ? window()->findChild<mw_BodyTextEditorView*>() : nullptr;
             return text() && view && view->isVisible();
         },
         [window, shoot] {
             auto* view = window()->findChild<mw_BodyTextEditorView*>();
             EXPECT_EQ(view->selectedText(), QStringLiteral("Your text here"));
             pwtest::type(view, kWords);
             shoot(window(), "04-typing");
             pwtest::clickPage(window()->scrollView()->viewport(), QPointF(4, 4));
         }},
        {"the text holds the words",
         [window, text] {
             return text() && text()->text() == kWords && !window()->findChild<mw_BodyTextEditorView*>();
         },
         [window, &j] {
             // The picture dragged from the file manager onto the page.
             const std::shared_ptr<mw_Panel> panel = window()->currentPanel();
             const QPoint at =
                 pwtest::viewportPointOfPanelPoint(*window(), panel->placement().center() + j.dropOffset)
                     .toPoint();
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(j.picture)});
             QWidget* viewport = window()->scrollView()->viewport();
             QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(viewport, &enter);
             QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(viewport, &move);
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(viewport, &drop);
         }},
        {"the picture is on the page",
         [window] {
             const std::shared_ptr<mw_Panel> panel = window() ? window()->currentPanel() : nullptr;
             return panel && panel->sites().back()->siteType() == mw_Site::kGraphic;
         },
         [window, shoot, category] {
             shoot(window(), "05-designed");
             // A calendar's day numbers get a larger size from the Page menu's calendar styles first.
             pwtest::choose(window(), category == QLatin1String("Calendars") ? "editCalendarDayStyle:"
                                                                             : "printDocument:");
         }},
        {"the day numbers' style shows",
         [window, category] {
             if (category != QLatin1String("Calendars"))
                 return true;
             auto* editor = window() ? window()->findChild<mw_BodyTextEditor*>() : nullptr;
             return editor && editor->editPanelController() && editor->editPanelController()->isVisible();
         },
         [window, shoot, category] {
             if (category != QLatin1String("Calendars"))
                 return;
             auto* editor = window()->findChild<mw_BodyTextEditor*>();
             EXPECT_EQ(window()->lastSelectedSite()->calendarElementType(), QStringLiteral("dayNumber"));
             auto* day = dynamic_cast<mw_SiteBodyText*>(window()->lastSelectedSite().get());
             EXPECT_TRUE(day && !day->text().trimmed().isEmpty()) << "the style is shown on a day";
             QToolButton* bold = nullptr;
             for (QToolButton* button : editor->editPanelController()->findChildren<QToolButton*>())
                 if (button->toolTip() == QLatin1String("Bold"))
                     bold = button;
             ASSERT_TRUE(bold && bold->isEnabled());
             bold->click();
             shoot(window(), "05b-day-number-style");
             // A click beside the page ends the style's editing.
             pwtest::clickPage(window()->scrollView()->viewport(), QPointF(4, 4));
         }},
        {"the day numbers take the style",
         [window, category] {
             return category != QLatin1String("Calendars") ||
                    (window() && !window()->findChild<mw_BodyTextEditor*>() &&
                     !QApplication::activeModalWidget());
         },
         [window, category] {
             if (category != QLatin1String("Calendars"))
                 return;
             int days = 0;
             for (const std::shared_ptr<mw_Site>& site : window()->currentPanel()->sites()) {
                 auto* text = dynamic_cast<mw_SiteBodyText*>(site.get());
                 if (!text || text->calendarElementType() != QLatin1String("dayNumber") ||
                     text->text().trimmed().isEmpty())
                     continue;
                 ++days;
                 const pf::AttributedString formatted = text->formattedText();
                 QTextDocument copy;
                 formatted.copyInto(copy);
                 EXPECT_EQ(copy.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold)
                     << text->text().toStdString();
             }
             EXPECT_EQ(days, 29) << "February 2028";
             pwtest::choose(window(), "printDocument:");
         }},
        {"the print panel shows", [] { return modal<prn_PrintPanel>() != nullptr; },
         [shoot] {
             auto* panel = modal<prn_PrintPanel>();
             panel->printerBox()->setCurrentIndex(
                 panel->printerBox()->findText(prn_PrintPanel::saveAsPdfTitle()));
             shoot(panel, "06-print-panel");
             panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
         }},
        {"the file panel asks where the PDF goes", [] { return modal<QFileDialog>() != nullptr; },
         [&j] { pwtest::answerFilePanel(j.pdf); }},
        {"the PDF is written",
         [&j] { return !QApplication::activeModalWidget() && QFileInfo(j.pdf).size() > 0; },
         [window, check, &j] {
             const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(j.pdf);
             ASSERT_TRUE(pdf);
             for (int p = 0; p < pdf->numPages(); ++p)
                 EXPECT_TRUE(pdf->page(p)->renderToImage(50, 50).save(
                     QDir(j.folder).filePath(QStringLiteral("07-printed-%1.png").arg(p + 1))));
             check(*pdf, *window());
             QCoreApplication::exit(0);
         }},
    };
    if (category == QLatin1String("Calendars")) {
        // A new calendar asks for its month first.
        all.push_back({"the month picker asks for the month",
                       [] { return modal<cal_DatePickerController>() != nullptr; },
                       [shoot] {
                           auto* picker = modal<cal_DatePickerController>();
                           auto* month = picker->findChild<QComboBox*>();
                           auto* year = picker->findChild<QSpinBox*>();
                           ASSERT_TRUE(month && year);
                           month->setFocus();
                           while (month->currentIndex() > 1)
                               pwtest::press(month, Qt::Key_Up);
                           while (month->currentIndex() < 1)
                               pwtest::press(month, Qt::Key_Down);
                           year->setFocus();
                           pwtest::press(year, Qt::Key_A, Qt::ControlModifier);
                           pwtest::type(year, QStringLiteral("2028"));
                           shoot(picker, "03-month");
                           picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                       }});
    }
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// Runs the journey of the blank; the check reads the PDF with the window still open.
void run(const char* name, const QString& category, const QString& title, QPointF dropOffset,
         std::function<void(Poppler::Document&, mw_WindowController&)> check)
{
    Journey j;
    j.folder = pwtest::outputPath(QStringLiteral("journey-") + QLatin1String(name));
    QDir(j.folder).removeRecursively();
    QDir().mkpath(j.folder);
    j.pdf = QDir(j.folder).filePath(QStringLiteral("printed.pdf"));
    j.picture = writePicture(j.folder);
    j.dropOffset = dropOffset;
    pwtest::FakeDocumentInteraction interaction;
    JourneyDriver driver(steps(category, title, j, std::move(check)), 60000);
    EXPECT_EQ(pwtest::runJourney(driver, interaction), 0);
    EXPECT_TRUE(driver.failedStep().isEmpty()) << "waited in vain: " << driver.failedStep().toStdString();
    EXPECT_TRUE(driver.finished());
}

// Every label of the sheet holds the words once, at the same place within its label.
void expectEveryLabel(Poppler::Document& pdf, mw_WindowController& window)
{
    ASSERT_EQ(pdf.numPages(), 1);
    const std::unique_ptr<Poppler::Page> page = pdf.page(0);
    const std::vector<QRectF> cells = labelCells(*window.currentPanel(), page->pageSizeF());
    const std::vector<QRectF> words = wordsAt(*page, kWords);
    ASSERT_EQ(words.size(), cells.size());
    std::optional<QPointF> offset;
    std::set<size_t> filled;
    for (const QRectF& box : words) {
        const auto cell =
            std::find_if(cells.begin(), cells.end(), [&](const QRectF& c) { return c.contains(box); });
        ASSERT_NE(cell, cells.end()) << "words outside every label";
        filled.insert(size_t(cell - cells.begin()));
        const QPointF within = box.topLeft() - cell->topLeft();
        if (!offset)
            offset = within;
        EXPECT_NEAR(within.x(), offset->x(), 0.5);
        EXPECT_NEAR(within.y(), offset->y(), 0.5);
    }
    EXPECT_EQ(filled.size(), cells.size());
}

TEST(ProjectJourney, MonthlyCalendar)
{
    run("calendar", QStringLiteral("Calendars"), QStringLiteral("Monthly Classic"), {0, 600},
        [](Poppler::Document& pdf, mw_WindowController&) {
            ASSERT_EQ(pdf.numPages(), 1);
            const std::unique_ptr<Poppler::Page> page = pdf.page(0);
            std::vector<std::pair<QPointF, QString>> words;
            for (const std::unique_ptr<Poppler::TextBox>& box : page->textList())
                words.emplace_back(box->boundingBox().center(), box->text());
            std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
                return std::abs(a.first.y() - b.first.y()) > 1 ? a.first.y() < b.first.y()
                                                               : a.first.x() < b.first.x();
            });
            QStringList days;
            for (const auto& [where, text] : words)
                if (bool number = false; (text.toInt(&number), number) && text != QLatin1String("2028"))
                    days << text;
            QStringList month;
            for (int d = 1; d <= 29; ++d)
                month << QString::number(d);
            EXPECT_EQ(days, month);
            EXPECT_EQ(wordsAt(*page, QStringLiteral("February")).size(), 1u);
            EXPECT_EQ(wordsAt(*page, kWords).size(), 1u);
        });
}

TEST(ProjectJourney, BusinessCards)
{
    // The picture at the card's right edge, clear of the words.
    run("business-cards", QStringLiteral("Labels"), QStringLiteral("Business Card"), {900, 0},
        expectEveryLabel);
}

TEST(ProjectJourney, Postcards)
{
    run("postcards", QStringLiteral("Postcards"), QStringLiteral("Postcard"), {0, 500}, expectEveryLabel);
}

TEST(ProjectJourney, ShirtTransferPrintsMirrored)
{
    // A person in the United States: the Letter-size transfer prints on Letter.
    const pwtest::ScopedUsEnglishLocale american;
    // The picture left of the page's centre, its red half on the left: mirrored, it prints right of the
    // centre with the red half on the right.
    run("shirt-transfer", QStringLiteral("Shirt Transfers"), QStringLiteral("Shirt Transfer"), {-512, 0},
        [](Poppler::Document& pdf, mw_WindowController&) {
            ASSERT_EQ(pdf.numPages(), 1);
            const std::unique_ptr<Poppler::Page> page = pdf.page(0);
            const auto [red, blue] = halvesOf(*page);
            ASSERT_FALSE(red.isNull());
            EXPECT_GT(red.x(), blue.x());
            EXPECT_GT((red.x() + blue.x()) / 2, page->pageSizeF().width() / 2);
        });
}

// The other single-page projects: one page holding the words and the picture unmirrored.
void expectOnePage(Poppler::Document& pdf, mw_WindowController&)
{
    ASSERT_EQ(pdf.numPages(), 1);
    const std::unique_ptr<Poppler::Page> page = pdf.page(0);
    EXPECT_EQ(wordsAt(*page, kWords).size(), 1u);
    const auto [red, blue] = halvesOf(*page);
    ASSERT_FALSE(red.isNull());
    EXPECT_LT(red.x(), blue.x());
}

TEST(ProjectJourney, PhotoCard)
{
    run("photo-card", QStringLiteral("Photo Cards"), QStringLiteral("Photo Card"), {300, 0}, expectOnePage);
}

TEST(ProjectJourney, ScrapbookPage)
{
    run("scrapbook", QStringLiteral("Scrapbooks"), QStringLiteral("Scrapbook Page"), {0, 600}, expectOnePage);
}

TEST(ProjectJourney, Envelope)
{
    run("envelope", QStringLiteral("Envelopes"), QStringLiteral("Envelope"), {300, 0}, expectOnePage);
}

TEST(ProjectJourney, Sign)
{
    run("sign", QStringLiteral("Signs"), QStringLiteral("Sign"), {0, 600}, expectOnePage);
}

} // namespace
