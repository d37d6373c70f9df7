/*
 * Opens the bundled templates through mw_Document and checks what they hold, how they print and
 * how they take a new date or another label sheet. templateNames() gives the sorted names the
 * tests select from by their folders, and openTemplate() reads one. cellTexts() and
 * arrangementOf() turn a document into strings that can be compared. The printing tests choose the
 * paper or date first, then save a PDF through mw_PrintCoordinator and read it back with Poppler,
 * so they judge the finished pages as well as the layout.
 */
#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

#include <QDirIterator>
#include <QFileInfo>
#include <QPageSize>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>

#include "designer/tm_DocumentReportJob.h"
#include "designer/tm_ToolSink.h"
#include "document/DocumentTestSupport.h"
#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/SSitePhotoFrame.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/SXMLThumbnailParser.h"
#include "platform/Bundle.h"
#include "printing/mw_LabelPrintView.h"
#include "printing/mw_PrintCoordinator.h"
#include "printing/mw_PrintViewFactory.h"
#include "printing/prn_DocumentPrintSource.h"
#include "printing/prn_PrintService.h"
#include "support/TestSupport.h"

// The templates the project chooser offers, opened and printed as a person would.
namespace {

QString templatesFolder()
{
    // The closing slash matters: callers append a template's name directly to this path.
    return pf::Bundle::main().root() + QStringLiteral("/SharedSupport/Templates/");
}

// Path below the templates folder, without the extension ("Blanks/Labels/Address Label").
std::vector<QString> templateNames()
{
    std::vector<QString> names;
    QDirIterator files(templatesFolder(), {QStringLiteral("*.plwx")}, QDir::Files,
                       QDirIterator::Subdirectories);
    // relativeFilePath() drops the leading folder and chopped(5) the five characters of ".plwx".
    // The slashes between subfolders stay, and the tests select templates by them.
    while (files.hasNext())
        names.push_back(QDir(templatesFolder()).relativeFilePath(files.next()).chopped(5));
    // QDirIterator promises no order. Sorting gives a template the same index in each run, which
    // the print groups depend on when they run in separate processes.
    std::sort(names.begin(), names.end());
    return names;
}

// A failed read is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The document comes back even then, so a caller that needs the model has to check
// mwModel() itself.
std::unique_ptr<mw_Document> openTemplate(const QString& name)
{
    auto document = std::make_unique<mw_Document>();
    pf::Document::Error error;
    const QUrl url = QUrl::fromLocalFile(templatesFolder() + name + QStringLiteral(".plwx"));
    EXPECT_TRUE(document->readFromUrl(url, document->documentTypes().defaultType(), &error))
        << name.toStdString() << ": " << error.reason.toStdString();
    return document;
}

// The texts of the calendar's element cells of the type, in index order; hidden cells give "-".
std::vector<QString> cellTexts(mw_Document& document, const char* type)
{
    // A document without a calendar model gives an empty list, which fails a comparison with
    // expected texts instead of crashing.
    auto* calendar = dynamic_cast<const dm_MWModelCalendar*>(document.mwModel());
    if (!calendar)
        return {};
    std::vector<HORef<const SSite>> cells;
    calendar->GetElements(cells, QLatin1String(type));
    // The index is kept as an extra property of the site. A missing one would read as 0, as
    // toInt() does for an invalid QVariant.
    const auto index = [](const HORef<const SSite>& site) {
        return site->GetExProperty(QLatin1String(dm_MWModelCalendar::kElementIndexKey)).get().toInt();
    };
    // The result is compared by position, so the cells are put in index order here and the order
    // in which GetElements() hands them over does not matter.
    std::sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) { return index(a) < index(b); });
    std::vector<QString> texts;
    for (const HORef<const SSite>& cell : cells) {
        const auto* text = dynamic_cast<const SSiteBodyText*>(cell.get());
        // Hidden is tested first, so the text a hidden cell may still hold is not reported. A
        // visible cell that is not body text gives an empty string, which differs from the "-" of
        // a hidden one.
        texts.push_back(cell->IsHidden() ? QStringLiteral("-") : text ? text->GetText() : QString());
    }
    return texts;
}

// Both ends are included: numbers(6, 12) gives the seven strings "6" to "12". If from is greater
// than to, the list is empty.
std::vector<QString> numbers(int from, int to)
{
    std::vector<QString> result;
    for (int n = from; n <= to; ++n)
        result.push_back(QString::number(n));
    return result;
}

// Printing every template takes long: the templates print in groups, which the test shards share.
constexpr int kPrintGroups = 6;
// Compared for equality with the source's whole project mask. A match lifts the demand that the
// project fits on one page.
constexpr uint32_t kBannerMask = 0x200;

// The parameter is the number of the group, from 0 to kPrintGroups - 1.
class BundledTemplatePrint : public ::testing::TestWithParam<int>
{
};

TEST_P(BundledTemplatePrint, EveryTemplateHasSomethingToPrint)
{
    const std::vector<QString> names = templateNames();
    // Without this check a missing or empty folder would let the loop run zero times and the test
    // pass.
    ASSERT_GT(names.size(), 40u);
    // Group 2 takes the templates 2, 8, 14 and so on, so the groups share no template and together
    // cover the list. Because the step is even, a group's indexes are all even or all odd.
    for (size_t index = size_t(GetParam()); index < names.size(); index += kPrintGroups) {
        const QString& name = names[index];
        const std::unique_ptr<mw_Document> document = openTemplate(name);
        ASSERT_TRUE(document->mwModel()) << name.toStdString();
        // Document, source and view are declared in the order they build on each other. Locals are
        // destroyed in reverse, so the view goes before its source and the source before the
        // document.
        prn_DocumentPrintSource source(*document);
        const std::unique_ptr<mw_PrintView> view = mw_PrintViewFactory::printViewForDocument(source);
        ASSERT_TRUE(view) << name.toStdString();
        // One PrintInfo, held by reference, serves the whole iteration: the paper set on it below
        // is what the view lays out for, and the same object goes to the coordinator.
        PrintInfo& info = prn_PrintService::printInfoForDocument(*document);
        view->setPrintInfo(&info);
        // An empty reason means that there is something to print.
        EXPECT_EQ(view->nothingToPrintReason(), QString()) << name.toStdString();
        // On A4 and on Letter a page prints whole on one sheet per page it lays out; a banner runs across
        // sheets in one row.
        int pages[2] = {};
        for (int paper = 0; paper < 2; ++paper) {
            const QPageSize::PageSizeId id = paper == 0 ? QPageSize::A4 : QPageSize::Letter;
            info.setPaper(QPageSize::key(id), QPageSize::size(id, QPageSize::Point));
            // The layout has to be refreshed after the paper changes and before pageRange() and
            // fitAtOwnSize() are asked, or they could answer for the previous paper.
            view->refreshLayout();
            int first = 1;
            int last = 0;
            view->pageRange(first, last);
            // Pages count from 1, so the last page is also the number of pages. It is stored
            // before the continue below, because the PDF's page count is compared for views that
            // skip the fit checks too.
            pages[paper] = last;
            const std::string where = name.toStdString() + " on " + QPageSize::name(id).toStdString();
            int known = 0;
            // A view that knows its own page range is not held to the fit on a single sheet, so
            // the remaining checks of this paper are skipped for it.
            if (view->knowsPageRange(first, known))
                continue;
            const mw_PrintView::Fit fit = view->fitAtOwnSize();
            // A shirt transfer keeps its size unless the person lets it shrink: it may reach into the
            // printer's margins, but not past the paper.
            if (fit.cut) {
                EXPECT_TRUE(mw_PrintView::printsAtItsOwnSize(source.projectMask())) << where;
                // A cut is accepted only for a project that prints at its own size, and then the
                // frame must still fit the full paper in both directions.
                const QSizeF paperSize = info.paperSize();
                EXPECT_LE(view->frame().width(), paperSize.width()) << where;
                EXPECT_LE(view->frame().height(), paperSize.height()) << where;
            }
            // One sheet down is required of banners as well; only the number of pages is left open
            // for them.
            EXPECT_EQ(fit.down, 1) << where;
            if (source.projectMask() != kBannerMask) {
                EXPECT_EQ(last, 1) << where;
            }
        }
        // Printed as the Print command prints it, on A4 and Letter in turn; a designed page or a calendar
        // shows on paper.
        const QPageSize::PageSizeId printedPaper = index % 2 == 0 ? QPageSize::A4 : QPageSize::Letter;
        // The loop above ended on Letter, so the paper is set again. Even indexes print on A4 and
        // odd ones on Letter, which means that groups 0, 2 and 4 print on A4 and groups 1, 3 and 5
        // on Letter.
        info.setPaper(QPageSize::key(printedPaper), QPageSize::size(printedPaper, QPageSize::Point));
        const QString pdf = pwtest::outputPath(QStringLiteral("templates/") + name + QStringLiteral(".pdf"));
        // A template's name contains subfolders, so the PDF's folder has to be made before the job
        // writes into it.
        QDir().mkpath(QFileInfo(pdf).path());
        info.setJobDisposition(PrintInfo::JobDisposition::Save);
        info.setOutputFile(pdf);
        mw_PrintCoordinator coordinator(*view, info);
        // With the panel shown, the run would wait for a person to answer it.
        coordinator.setShowPrintPanel(false);
        EXPECT_TRUE(coordinator.run()) << name.toStdString();
        const std::unique_ptr<Poppler::Document> printed = Poppler::Document::load(pdf);
        ASSERT_TRUE(printed) << name.toStdString();
        // pages[0] belongs to A4 and pages[1] to Letter, so index % 2 picks the count laid out for
        // the paper just printed on.
        EXPECT_EQ(printed->numPages(), pages[index % 2]) << name.toStdString();
        if (name.startsWith(QLatin1String("Predesigned/")) || name.contains(QLatin1String("/Calendars/"))) {
            // At 18 dots per inch an A4 page is only about 149 by 210 pixels, which keeps the
            // count quick. RGB32 makes each pixel opaque, so comparing with opaque white is exact.
            const QImage page = printed->page(0)->renderToImage(18, 18).convertToFormat(QImage::Format_RGB32);
            int marked = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    marked += page.pixel(x, y) != qRgb(255, 255, 255);
            // More than one pixel in 200 must differ from white: on A4 that is roughly 156 of some
            // 31,000 pixels, so a few stray marks do not pass for a design.
            EXPECT_GT(marked, page.width() * page.height() / 200) << name.toStdString() << " prints blank";
        }
        // A label-sheet project is one label of a named sheet of its type.
        if (auto* labels = qobject_cast<mw_LabelPrintView*>(view.get())) {
            // The document's panel is a single label. Its labelSpec says how many of them the
            // sheet holds and names the sheet, and that name is the key to the presets below.
            const SPanel::PanelStruct& record = document->panels()[0]->panelRef()->GetPanelStruct();
            EXPECT_GT(record.labelSpec.numberAcross * record.labelSpec.numberDown, 1) << name.toStdString();
            EXPECT_GT(std::strlen(record.labelSpec.formatName), 0u) << name.toStdString();
            const QVariantList sheets =
                document->documentSettings().value(QLatin1String(mw_Document::kPresetSettingsKey)).toList();
            // The preset is looked up by name in the document's own settings, so a label whose
            // sheet is not offered there fails at the check that follows.
            const auto sheet = std::find_if(sheets.begin(), sheets.end(), [&record](const QVariant& preset) {
                return preset.toMap().value(QStringLiteral("name")).toString() ==
                       QString::fromLatin1(record.labelSpec.formatName);
            });
            // This has to be an ASSERT, because the lines below read through the iterator.
            ASSERT_NE(sheet, sheets.end()) << name.toStdString() << ": " << record.labelSpec.formatName;
            EXPECT_EQ(record.layoutWidth, sheet->toMap().value(QStringLiteral("width")).toInt())
                << name.toStdString();
            EXPECT_EQ(record.layoutHeight, sheet->toMap().value(QStringLiteral("height")).toInt())
                << name.toStdString();
            EXPECT_FALSE(labels->labelLayout()->numberAcross() == 0);
        }
    }
}

// Range() leaves out its upper end, so the groups are 0 to kPrintGroups - 1, matching the start
// index and the step of the loop.
INSTANTIATE_TEST_SUITE_P(Groups, BundledTemplatePrint, ::testing::Range(0, kPrintGroups));

// A blank of every project type the program knows, and of every fold of a folded card.
TEST(BundledTemplates, BlanksCoverEveryProjectTypeAndFold)
{
    // Sets are compared, so several blanks of one type or fold count once, while a type that is
    // missing or not listed fails the test.
    std::set<QString> blankTypes;
    std::set<int> folds;
    for (const QString& name : templateNames()) {
        if (!name.startsWith(QLatin1String("Blanks/")))
            continue;
        const std::unique_ptr<mw_Document> document = openTemplate(name);
        ASSERT_TRUE(document->mwModel()) << name.toStdString();
        blankTypes.insert(document->modelOSType());
        // The fold is collected for models of this type only; the card type of other documents
        // would blur the set.
        if (document->mwModel()->GetModelType() == dm_MWModelRegistry::FourCharCode("MWGC"))
            folds.insert(document->cardType());
    }
    EXPECT_EQ(blankTypes, (std::set<QString>{"MWBC", "MWBN", "MWCL", "MWCR", "MWCT", "MWEG", "MWEN",
                                             "MWFX", "MWGC", "MWIN", "MWLB", "MWLH", "MWMS", "MWNL",
                                             "MWPC", "MWPD", "MWPH", "MWSB", "MWSN", "MWTS"}));
    EXPECT_EQ(folds, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

// February 2028 begins on a Tuesday and has 29 days.
TEST(BundledTemplates, CalendarsShowTheChosenMonth)
{
    // The 10th is a Thursday, so the weekly layout has to find the start of its week, Sunday the
    // 6th, by itself.
    const QDate february(2028, 2, 10);
    int calendars = 0;
    for (const QString& name : templateNames()) {
        if (!name.contains(QLatin1String("/Calendars/")))
            continue;
        ++calendars;
        const std::unique_ptr<mw_Document> document = openTemplate(name);
        document->setCalendarDate(february);
        const auto* calendar = dynamic_cast<const dm_MWModelCalendar*>(document->mwModel());
        ASSERT_TRUE(calendar) << name.toStdString();
        const std::string what = name.toStdString();
        switch (calendar->GetCalendarType()) {
        case dm_MWModelCalendar::kCalendarMonthly: {
            // Weeks begin on Sunday here, so Sunday and Monday before the 1st are hidden cells.
            // The "1" stands at index 2 and the "29" at index 30.
            std::vector<QString> days(2, QStringLiteral("-"));
            for (const QString& day : numbers(1, 29))
                days.push_back(day);
            // The grid has six weeks of seven days. After 2 hidden cells and 29 days, resize()
            // adds the 11 hidden cells at the end.
            days.resize(42, QStringLiteral("-"));
            EXPECT_EQ(cellTexts(*document, dm_MWModelCalendar::kElementDayNumberCell), days) << what;
            EXPECT_EQ(cellTexts(*document, dm_MWModelCalendar::kElementMonthHeadingCell),
                      std::vector<QString>{QStringLiteral("February")})
                << what;
            EXPECT_EQ(cellTexts(*document, dm_MWModelCalendar::kElementWeekdayHeadingCell).size(), 7u)
                << what;
            break;
        }
        case dm_MWModelCalendar::kCalendarWeekly:
            // The week around Thursday the 10th runs from Sunday the 6th to Saturday the 12th.
            EXPECT_EQ(cellTexts(*document, dm_MWModelCalendar::kElementDayNumberCell), numbers(6, 12))
                << what;
            EXPECT_EQ(cellTexts(*document, dm_MWModelCalendar::kElementWeekdayHeadingCell).front(),
                      QStringLiteral("Sunday"))
                << what;
            break;
        case dm_MWModelCalendar::kCalendarYearly: {
            const std::vector<QString> months =
                cellTexts(*document, dm_MWModelCalendar::kElementMiniMonthCell);
            // The count is asserted first, because months[1] is read next. Index 1 is February,
            // and the 29 shows that the leap day is there.
            ASSERT_EQ(months.size(), 12u) << what;
            EXPECT_TRUE(months[1].contains(QLatin1String("February")) &&
                        months[1].contains(QLatin1String("29")))
                << what << ": " << months[1].toStdString();
            break;
        }
        // An unknown layout is a failure and not a skip; otherwise the template would pass with
        // only its year heading checked.
        default:
            ADD_FAILURE() << what << " has no calendar type";
        }
        EXPECT_EQ(cellTexts(*document, dm_MWModelCalendar::kElementYearHeadingCell),
                  std::vector<QString>{QStringLiteral("2028")})
            << what;
    }
    // The count guards against a folder that was moved or renamed, which would leave the loop with
    // nothing to check.
    EXPECT_EQ(calendars, 33)
        << "nine blanks of three layouts and three styles, and eight designs of each layout";
}

// Every calendar style fits its cells: the headings, the days of a month of six weeks (August 2026) and
// the mini months' tables, borders and all, whatever the page's heading leaves them.
TEST(BundledTemplates, CalendarCellsHoldTheirWords)
{
    for (const QString& name : templateNames()) {
        if (!name.contains(QLatin1String("/Calendars/")))
            continue;
        const std::unique_ptr<mw_Document> document = openTemplate(name);
        // August 2026 begins on a Saturday, the last column. Six empty cells and 31 days make 37,
        // which is more than five rows of seven, so the grid needs its sixth row.
        document->setCalendarDate(QDate(2026, 8, 12));
        for (const HORef<SSite>& site :
             document->panels()[0]->panelRef(pwtest::ModelWriteAccess::key())->GetSiteList()) {
            const QVariant type =
                site->GetExProperty(QLatin1String(dm_MWModelCalendar::kElementTypeKey)).get();
            auto* text = dynamic_cast<SSiteBodyText*>(site.get());
            // Only sites with an element type belong to the calendar. Other texts of a design and
            // the hidden cells are left out.
            if (!type.isValid() || !text || site->IsHidden())
                continue;
            EXPECT_FALSE(text->ComputeOverflowCondition())
                << name.toStdString() << ": " << type.toString().toStdString() << " "
                << text->GetText().left(40).toStdString();
        }
    }
}

// A yearly calendar's mini months are filled anew when its date changes; their tables are measured
// as laid out then (they once were read before the layout had them), and a month that fits fits.
// The months read with the template are laid out first, as opening one from the chooser does: the
// text of a laid-out month once crashed as it was cleared for the new one.
TEST(BundledTemplates, MiniMonthsAreMeasuredAfterTheDateChanges)
{
    for (const char* name : {"Blanks/Calendars/Yearly Classic", "Blanks/Calendars/Yearly Modern",
                             "Blanks/Calendars/Yearly Grid"}) {
        const std::unique_ptr<mw_Document> document = openTemplate(QString::fromLatin1(name));
        // The answers are thrown away: the call is made so that the texts are laid out before the
        // first new date replaces them.
        for (const HORef<SSite>& site :
             document->panels()[0]->panelRef(pwtest::ModelWriteAccess::key())->GetSiteList())
            if (auto* text = dynamic_cast<SSiteBodyText*>(site.get()))
                (void)text->ComputeOverflowCondition();
        // The second date goes to the same document, so it refills months that the checks for the
        // first date have already laid out.
        for (const QDate& date : {QDate(2026, 8, 12), QDate(2028, 2, 1)}) {
            document->setCalendarDate(date);
            int months = 0;
            for (const HORef<SSite>& site :
                 document->panels()[0]->panelRef(pwtest::ModelWriteAccess::key())->GetSiteList()) {
                const QVariant type =
                    site->GetExProperty(QLatin1String(dm_MWModelCalendar::kElementTypeKey)).get();
                auto* text = dynamic_cast<SSiteBodyText*>(site.get());
                if (!text || type.toString() != QLatin1String(dm_MWModelCalendar::kElementMiniMonthCell))
                    continue;
                ++months;
                EXPECT_FALSE(text->ComputeOverflowCondition())
                    << name << " " << date.year() << ": " << text->GetText().left(12).toStdString();
            }
            // Counting the months keeps the test from passing when the element type matches no
            // site.
            EXPECT_EQ(months, 12) << name;
        }
    }
}

// A calendar opened from the chooser is read on a worker thread while the progress shows, then given
// today's date on the main thread. Its texts are the main thread's: the mini months read with it are
// cleared and filled anew there (they once stayed with the worker, and clearing a laid-out one
// crashed).
TEST(BundledTemplates, CalendarReadOnAWorkerTakesANewDate)
{
    mw_Document document;
    // The type is worked out here, before the worker starts, and both reading steps use the same
    // one.
    const QString type = document.documentTypes().defaultType();
    const QUrl url =
        QUrl::fromLocalFile(templatesFolder() + QStringLiteral("Blanks/Calendars/Yearly Grid.plwx"));
    std::unique_ptr<pf::Document::Contents> contents;
    pf::Document::Error error;
    // The reader is both created and called in the lambda, so the whole read happens on the
    // worker. The temporary flag stays false, so the read is not cancelled.
    std::thread worker(
        [&] { contents = document.contentsReader(url, type)(std::atomic<bool>(false), &error); });
    // The join comes before contents and error are looked at: after it the worker is finished and
    // the main thread can use both without a lock.
    worker.join();
    ASSERT_TRUE(contents) << error.reason.toStdString();
    ASSERT_TRUE(document.readFromContents(std::move(contents), url, type, &error));
    // The texts are looked up anew at each call, so no pointer is carried across a change of date.
    // The pointers are borrowed; the sites stay with the panel.
    const auto months = [&document] {
        std::vector<SSiteBodyText*> texts;
        for (const HORef<SSite>& site :
             document.panels()[0]->panelRef(pwtest::ModelWriteAccess::key())->GetSiteList()) {
            const QVariant type =
                site->GetExProperty(QLatin1String(dm_MWModelCalendar::kElementTypeKey)).get();
            if (auto* text = dynamic_cast<SSiteBodyText*>(site.get());
                text && type.toString() == QLatin1String(dm_MWModelCalendar::kElementMiniMonthCell))
                texts.push_back(text);
        }
        return texts;
    };
    ASSERT_EQ(months().size(), 12u);
    for (SSiteBodyText* month : months()) {
        // A QObject belongs to the thread that created it until it is moved, so this fails if the
        // text storage is still the worker's.
        EXPECT_EQ(month->GetTextStorage()->thread(), QThread::currentThread());
        EXPECT_FALSE(month->ComputeOverflowCondition());
    }
    // Each month of 2027 begins a weekday later than in 2026: every mini month changes.
    std::vector<QString> before;
    document.setCalendarDate(QDate(2026, 8, 12));
    // The texts are copied as strings, since the sites themselves will show the new year after the
    // next change of date.
    for (SSiteBodyText* month : months())
        before.push_back(month->GetText());
    document.setCalendarDate(QDate(2027, 3, 1));
    const std::vector<SSiteBodyText*> after = months();
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_FALSE(after[i]->ComputeOverflowCondition()) << after[i]->GetText().left(12).toStdString();
        // Old and new are matched by position in the panel's site list. A month that was not
        // refilled would still show its 2026 text and fail here.
        EXPECT_NE(after[i]->GetText(), before[i]);
    }
}

// The printed month: its name and the day numbers row by row, each in its cell of the grid.
TEST(BundledTemplates, PrintedMonthHoldsItsDaysInOrder)
{
    const std::unique_ptr<mw_Document> document =
        openTemplate(QStringLiteral("Blanks/Calendars/Monthly Classic"));
    // The date is set before the print source and the view are made, so they start from the month
    // that is expected on paper.
    document->setCalendarDate(QDate(2028, 2, 1));
    prn_DocumentPrintSource source(*document);
    const std::unique_ptr<mw_PrintView> view = mw_PrintViewFactory::printViewForDocument(source);
    PrintInfo& info = prn_PrintService::printInfoForDocument(*document);
    const QString path = pwtest::outputPath(QStringLiteral("printing/february-2028.pdf"));
    info.setJobDisposition(PrintInfo::JobDisposition::Save);
    info.setOutputFile(path);
    mw_PrintCoordinator coordinator(*view, info);
    coordinator.setShowPrintPanel(false);
    ASSERT_TRUE(coordinator.run());
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 1);
    const std::unique_ptr<Poppler::Page> page = pdf->page(0);
    std::vector<std::pair<QPointF, QString>> words;
    // The centre of a word's box stands for its place on the page; the sort below needs no more
    // than that.
    for (const std::unique_ptr<Poppler::TextBox>& box : page->textList())
        words.emplace_back(box->boundingBox().center(), box->text());
    // Rows top to bottom (a row's numbers share their baseline within a point), then left to right.
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
        return std::abs(a.first.y() - b.first.y()) > 1 ? a.first.y() < b.first.y()
                                                       : a.first.x() < b.first.x();
    });
    std::vector<QString> days;
    bool month = false;
    for (const auto& [where, text] : words) {
        month = month || text == QLatin1String("February");
        // A word counts as a day when the whole of it is a number. The year in the heading is a
        // number too and is left out by its text.
        bool number = false;
        text.toInt(&number);
        if (number && text != QLatin1String("2028"))
            days.push_back(text);
    }
    EXPECT_TRUE(month);
    // The comparison covers order and completeness at once: a day that is missing, printed twice
    // or in the wrong cell changes the list.
    EXPECT_EQ(days, numbers(1, 29));
}

// A designed label moved to a sheet of smaller labels and back keeps its title whole.
TEST(BundledTemplates, LabelDesignKeepsItsTitleOnAnotherSheet)
{
    const std::unique_ptr<mw_Document> document =
        openTemplate(QStringLiteral("Predesigned/Labels/Return Address/Return Address"));
    const QVariantMap settings = document->documentSettings();
    const QVariantList sheets = settings.value(QLatin1String(mw_Document::kPresetSettingsKey)).toList();
    // With fewer than two sheets, last() and first() would be the same one and the label would not
    // move at all.
    ASSERT_GE(sheets.size(), 2);
    // Gives the first body text in the order of the site list. The cast of nullptr gives both
    // returns the same type, which the lambda needs to deduce its own.
    const auto title = [&document] {
        for (const auto& site :
             document->panels()[0]->panelRef(pwtest::ModelWriteAccess::key())->GetSiteList())
            if (auto* text = dynamic_cast<SSiteBodyText*>(site.get()))
                return text;
        return static_cast<SSiteBodyText*>(nullptr);
    };
    // The last sheet comes first and the first one second, so the second pass has to undo whatever
    // the first did to the title's size.
    for (const QVariant& sheet : {sheets.last(), sheets.first()}) {
        // Each pass starts from the original settings. insert() then puts the sheet's values over
        // those with the same key, so nothing from the pass before is left in the map.
        QVariantMap chosen = settings;
        chosen.insert(sheet.toMap());
        chosen.insert(QLatin1String(mw_Document::kResizeObjectsKey), true);
        document->setDocumentSettings(chosen);
        // The title is fetched again after the settings change instead of keeping a pointer from
        // before it.
        SSiteBodyText* text = title();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->GetText(), QStringLiteral("Jordan Lee"));
        EXPECT_FALSE(text->ComputeOverflowCondition())
            << sheet.toMap().value("name").toString().toStdString();
    }
}

// The arrangement of a panel: each site's kind and where it lies, in 24ths of the panel.
QString arrangementOf(const SPanel& panel)
{
    const SPanel::PanelStruct& record = panel.GetPanelStruct();
    // A value of half the panel gives 12 and the full width 24. Rounding makes the comparison
    // coarse on purpose of telling layouts apart: on a panel 480 wide, 100 and 105 both give 5.
    const auto twelfths = [](int value, int whole) { return QString::number(qRound(24.0 * value / whole)); };
    QStringList sites;
    // The cast is there to reach the site list; the sites are only read. They are written in list
    // order, so the same sites in another order give a different string.
    for (const HORef<SSite>& site : const_cast<SPanel&>(panel).GetSiteList()) {
        const Placement& placement = site->GetSiteStruct().placement;
        sites << QStringLiteral("%1:%2,%3,%4,%5")
                     .arg(site->Kind())
                     .arg(twelfths(placement.pivot.x, record.layoutWidth),
                          twelfths(placement.pivot.y, record.layoutHeight),
                          twelfths(placement.length, record.layoutWidth),
                          twelfths(placement.breadth, record.layoutHeight));
    }
    // The size of the panel leads the string, so equal proportions on panels of different size do
    // not count as the same layout.
    return QStringLiteral("%1x%2 ").arg(record.layoutWidth).arg(record.layoutHeight) + sites.join(u' ');
}

// Takes the report's console output and drops it, so that it does not fill the test's own output.
class QuietSink : public tm_ToolSink
{
public:
    void appendToConsole(const QString&) override {}
};

// The ready-made designs as a person choosing one meets them: enough of every project type, each panel
// designed, each opened whole with its thumbnail and search text, none laid out like another.
TEST(BundledTemplates, DesignsAreWholeAndEachHasItsOwnLayout)
{
    std::map<QString, int> perType;
    std::map<QString, QString> arrangements;
    int designs = 0;
    for (const QString& name : templateNames()) {
        if (!name.startsWith(QLatin1String("Predesigned/")))
            continue;
        ++designs;
        const std::string what = name.toStdString();
        const QStringList parts = name.split(u'/');
        // The first part and the file's name are cut off. "Predesigned/Labels/Return
        // Address/Return Address" counts under "Labels/Return Address", and a design directly in
        // its type's folder counts under that one name.
        ++perType[parts.mid(1, parts.size() - 2).join(u'/')];
        const std::unique_ptr<mw_Document> document = openTemplate(name);
        ASSERT_TRUE(document->mwModel()) << what;
        EXPECT_FALSE(document->mwModel()
                         ->GetExProperty(QLatin1String(dm_MWModel::kSearchTextKey))
                         .get()
                         .toString()
                         .trimmed()
                         .isEmpty())
            << what;
        // The thumbnail is read from the file itself and not from the opened document, so it must
        // have been stored with the template.
        const QImage thumbnail = SXMLThumbnailParser(QUrl::fromLocalFile(templatesFolder() + name + ".plwx"))
                                     .GetThumbnailWithDimensions(512);
        EXPECT_FALSE(thumbnail.isNull()) << what;

        // Frames and words are gathered over the whole document, while pictures and texts start
        // again at 0 for each panel. A photo may thus be on one panel only, but no panel may lack
        // words or a picture.
        int frames = 0;
        QString words;
        for (const auto& panel : document->panels()) {
            int pictures = 0;
            int texts = 0;
            for (const HORef<SSite>& site : panel->panelRef(pwtest::ModelWriteAccess::key())->GetSiteList()) {
                if (auto* text = dynamic_cast<SSiteBodyText*>(site.get())) {
                    // Adds 1 only for a text with something other than spaces, so an empty text
                    // box does not count as words.
                    texts += !text->GetText().trimmed().isEmpty();
                    words += text->GetText() + u'\n';
                    // The calendar's own cells are filled and fitted by its style.
                    const bool cell = site->GetExProperty(QLatin1String(dm_MWModelCalendar::kElementTypeKey))
                                          .get()
                                          .isValid();
                    EXPECT_FALSE(!cell && text->ComputeOverflowCondition())
                        << what << ": " << text->GetText().toStdString();
                } else if (site->Kind() == SSite::kGraphicKind || site->Kind() == SSite::kBasicShapeKind ||
                           site->Kind() == SSite::kPhotoFrameKind) {
                    ++pictures;
                    // A photo frame counts as a picture and also as a place for a photo.
                    frames += site->Kind() == SSite::kPhotoFrameKind;
                }
            }
            EXPECT_GT(texts, 0) << what << " has a panel without words";
            EXPECT_GT(pictures, 0) << what << " has a panel without a picture";
        }
        if (parts[1] == QLatin1String("Photo Cards") || parts[1] == QLatin1String("Scrapbooks")) {
            EXPECT_GT(frames, 0) << what << " has no place for a photo";
        }
        if (name.contains(QLatin1String("/Labels/Address/")) ||
            name.contains(QLatin1String("/Labels/Shipping/")) || parts[1] == QLatin1String("Envelopes")) {
            // The address has to be a merge field in the text; a written-out sample street would
            // not satisfy this.
            EXPECT_TRUE(words.contains(QLatin1String("<<HomeStreet>>"))) << what << " has no address fields";
        }

        // Only the first panel is compared. For a calendar the calendar type is put in front, so a
        // monthly and a weekly design with the same arrangement are still told apart.
        const QString arrangement =
            document->mwModel()->GetModelType() == dm_MWModelRegistry::FourCharCode("MWCL")
                ? QString::number(
                      dynamic_cast<const dm_MWModelCalendar*>(document->mwModel())->GetCalendarType()) +
                      arrangementOf(*document->panels()[0]->panelRef())
                : arrangementOf(*document->panels()[0]->panelRef());
        // emplace() leaves an existing entry alone, so on a clash same points to the earlier
        // design and the message can name both.
        const auto [same, added] = arrangements.emplace(arrangement, name);
        EXPECT_TRUE(added) << what << " is laid out like " << same->second.toStdString() << ": "
                           << arrangement.toStdString();
    }
    const std::set<QString> types{"Greeting Cards/Birthday",
                                  "Greeting Cards/Thank You",
                                  "Greeting Cards/Holiday",
                                  "Greeting Cards/Wedding",
                                  "Greeting Cards/Baby",
                                  "Greeting Cards/Sympathy",
                                  "Invitations",
                                  "Postcards",
                                  "Photo Cards",
                                  "Signs",
                                  "Certificates",
                                  "Envelopes",
                                  "Labels/Address",
                                  "Labels/Return Address",
                                  "Labels/Shipping",
                                  "Labels/Jar",
                                  "Business Cards",
                                  "Calendars/Yearly",
                                  "Calendars/Monthly",
                                  "Calendars/Weekly",
                                  "Scrapbooks",
                                  "Shirt Transfers"};
    std::set<QString> found;
    for (const auto& [type, count] : perType) {
        found.insert(type);
        EXPECT_GE(count, 8) << type.toStdString();
    }
    // Comparing the whole sets catches a type that has no designs as well as a folder that is not
    // in the list.
    EXPECT_EQ(found, types);

    // The designer's document report finds every font and every graphic.
    QTemporaryDir reports;
    QuietSink sink;
    tm_DocumentReportJob report(templatesFolder() + QStringLiteral("Predesigned"), reports.path(), sink,
                                tm_DocumentReportJob::Mode::CommandLine);
    // The job is driven step by step: begin(), then processNext() as long as hasNext() says so,
    // then end(). The count and the result are read only after that.
    ASSERT_TRUE(report.begin());
    while (report.hasNext())
        report.processNext();
    report.end();
    // The report has to have seen as many files as the loop above, so a clean result cannot come
    // from files it passed over.
    EXPECT_EQ(report.fileCount(), designs);
    QFile log(report.report().path());
    // The log is opened before the result is checked, so that a failure can print what the report
    // found.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.clean()) << log.readAll().toStdString();
}

} // namespace
