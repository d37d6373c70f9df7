/*
 * Runs the print coordinator against a fake document and checks which jobs it starts, which pages
 * and records go into them, and how it stops. Harness supplies the panel, the alert for the back
 * sides, the progress handler and the output files, and numbers the outputs as they are made. The
 * fake document logs its drawings with that number, and Harness::run folds the log into a list of
 * Job values to compare. Printing splits the work into a job per record and side, while saving
 * keeps it in one file, and many tests turn on that difference.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "FakePrintDocument.h"
#include "printing/mw_CardPrintView.h"
#include "printing/mw_LabelPrintView.h"
#include "printing/mw_PrintCoordinator.h"
#include "printing/prn_PrintSink.h"

namespace {

using printtest::FakePrintDocument;

// One print job as the coordinator ran it: the record current when it started and the pages drawn.
struct Job
{
    // Taken from the first drawing of the job; later records in the same job are not kept.
    int firstRecord;
    std::vector<int> pages;
    friend bool operator==(const Job&, const Job&) = default;
};

// Lets a failed comparison print the jobs in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Job& job)
{
    out << "{record " << job.firstRecord << " pages";
    for (int page : job.pages)
        out << " " << page;
    return out << "}";
}

// Runs a coordinator with PDF files for its jobs, logging the jobs and the alerts.
struct Harness
{
    // Holds the document by reference, so it must outlive the harness. The counters are not reset
    // by run(), so a second scenario takes a fresh Harness.
    explicit Harness(FakePrintDocument& doc) : document(doc) {}

    FakePrintDocument& document;
    PrintInfo info;
    QTemporaryDir folder;
    int sinks = 0;
    int alerts = 0;
    // The reply to the back side alert: true goes on with the backs, false ends the printing after
    // the fronts.
    bool answer = true;
    mw_PrintCoordinator::ProgressHandler progress;
    bool result = false;
    bool cancelled = false;

    // Wires the handlers into a new coordinator, runs it once and turns the drawings logged in the
    // document into jobs. The document's log is not cleared first, so drawings from an earlier run
    // would be counted in.
    std::vector<Job> run(mw_PrintView& view, bool panelAccepts = true)
    {
        document.view = &view;
        mw_PrintCoordinator coordinator(view, info);
        coordinator.setPrintPanel([&](mw_PrintView&, PrintInfo&) { return panelAccepts; });
        coordinator.setBacksideAlert([&] {
            ++alerts;
            return answer;
        });
        coordinator.setSinkFactory([&](const PrintInfo&) {
            // Set as the output is made, before anything is drawn on it, so the drawings that
            // follow carry this number. The files are 1.pdf, 2.pdf and so on in the temporary
            // folder.
            document.job = ++sinks;
            auto writer = std::make_unique<QPdfWriter>(folder.filePath(QString::number(sinks) + ".pdf"));
            writer->setResolution(72);
            return std::make_unique<prn_PrintSink>(std::move(writer));
        });
        coordinator.setProgressHandler(progress);
        bool told = false;
        QObject::connect(&coordinator, &mw_PrintCoordinator::didPrint, [&](bool) { told = true; });
        result = coordinator.run();
        cancelled = coordinator.wasCancelled();
        // The signal has to come on every run, including those where the panel is refused or the
        // printing cancelled.
        EXPECT_TRUE(told);
        // Group the drawings by the output they went to.
        std::vector<Job> jobs;
        int current = 0;
        for (const printtest::Draw& draw : document.draws) {
            // The empty check comes first because current means nothing until a job has been
            // opened.
            if (jobs.empty() || draw.job != current) {
                jobs.push_back({draw.record, {}});
                current = draw.job;
            }
            // Several drawings on one page count once: three labels on page 1 and one on page 2
            // give {1, 2}. Only neighbours are compared, so a page that came back later would be
            // listed again.
            if (jobs.back().pages.empty() || jobs.back().pages.back() != draw.page)
                jobs.back().pages.push_back(draw.page);
        }
        return jobs;
    }
};

FakePrintDocument halfFoldCard()
{
    // The four faces make a sheet with two sides, which the coordinator numbers as page 1 and page
    // 2.
    FakePrintDocument document(4, std::vector<QRectF>(4, {0, 0, 1088, 1408}));
    document.card = 4;
    return document;
}

TEST(PrintCoordinatorTest, DoubleSidedCardWithoutDuplexPrintsTheBacksAfterTheAlert)
{
    FakePrintDocument document = halfFoldCard();
    Harness harness(document);
    mw_CardPrintView view(&document);
    const std::vector<Job> jobs = harness.run(view);
    EXPECT_EQ(harness.alerts, 1);
    EXPECT_EQ(harness.sinks, 2);
    // The sides go to separate outputs with the alert between them. Both show record 0, as nothing
    // is merged.
    EXPECT_EQ(jobs, (std::vector<Job>{{0, {1}}, {0, {2}}}));
}

TEST(PrintCoordinatorTest, CancelledAlertOrSavedCardNeedsNoSecondPass)
{
    FakePrintDocument document = halfFoldCard();
    Harness cancelled(document);
    cancelled.answer = false;
    mw_CardPrintView view(&document);
    EXPECT_EQ(cancelled.run(view), (std::vector<Job>{{0, {1}}}));

    // The log still holds the first run's drawings. They are numbered 1, as the new harness starts
    // its numbering over, so the grouping could not tell them from this run's.
    document.draws.clear();
    Harness saved(document);
    saved.info.setJobDisposition(PrintInfo::JobDisposition::Save);
    mw_CardPrintView savedView(&document);
    EXPECT_EQ(saved.run(savedView), (std::vector<Job>{{0, {1, 2}}}));
    EXPECT_EQ(saved.alerts, 0);
}

TEST(PrintCoordinatorTest, MergedPlainProjectPrintsOneJobPerRecord)
{
    FakePrintDocument document(8192, {{0, 0, 1024, 1024}});
    document.merges = true;
    document.records = 3;
    Harness harness(document);
    mw_PrintView view(&document);
    // Each record is a job of its own, and its page number stays 1.
    EXPECT_EQ(harness.run(view), (std::vector<Job>{{0, {1}}, {1, {1}}, {2, {1}}}));
    EXPECT_EQ(harness.alerts, 0);
    EXPECT_EQ(harness.sinks, 3);
    // Going through three records must cost one invalidation in all, not one per record.
    EXPECT_EQ(document.invalidations, 1);
}

TEST(PrintCoordinatorTest, MergedDoubleSidedCardPrintsFrontsThenBacksOfEveryRecord)
{
    FakePrintDocument document = halfFoldCard();
    document.merges = true;
    document.records = 3;
    Harness harness(document);
    mw_CardPrintView view(&document);
    EXPECT_EQ(harness.run(view),
              (std::vector<Job>{{0, {1}}, {1, {1}}, {2, {1}}, {0, {2}}, {1, {2}}, {2, {2}}}));
    EXPECT_EQ(harness.alerts, 1);
}

TEST(PrintCoordinatorTest, SavedMergeKeepsEveryRecordInOneFile)
{
    FakePrintDocument document(8192, {{0, 0, 1024, 1024}});
    document.merges = true;
    document.records = 3;
    Harness harness(document);
    harness.info.setJobDisposition(PrintInfo::JobDisposition::Save);
    mw_PrintView view(&document);
    harness.run(view);
    EXPECT_EQ(harness.sinks, 1);
    ASSERT_EQ(document.draws.size(), 3u);
    // The third drawing carries the third record, counted from 0, so the records really advance
    // within the one file.
    EXPECT_EQ(document.draws[2].record, 2);
}

TEST(PrintCoordinatorTest, LabelsPrintTheirRecordsInOneJob)
{
    FakePrintDocument document(128, {{0, 0, 672, 256}});
    document.settings = {{"numberAcross", 3}, {"numberDown", 10}};
    document.merges = true;
    document.records = 45;
    Harness harness(document);
    mw_LabelPrintView view(&document);
    harness.run(view);
    EXPECT_EQ(harness.sinks, 1);
    // 45 records on sheets of 3 x 10 need two sheets, yet stay in one job, and the 15 places left
    // over on the second sheet draw nothing.
    EXPECT_EQ(document.draws.size(), 45u);
}

// Progress is told before every page: passes of the whole job (the back sides once chosen), the page
// within the pass and the pages printed in all.
TEST(PrintCoordinatorTest, ProgressCountsPassesAndPages)
{
    FakePrintDocument document = halfFoldCard();
    document.merges = true;
    document.records = 2;
    Harness harness(document);
    std::vector<std::array<int, 5>> told;
    harness.progress = [&](const mw_PrintCoordinator::Progress& p) {
        // The five numbers are pass, passes, page, pages and pages printed so far. Pass and page
        // count from 0.
        told.push_back({p.pass, p.passes, p.page, p.pages, p.pagesPrinted});
        return true;
    };
    mw_CardPrintView view(&document);
    harness.run(view);
    EXPECT_TRUE(harness.result);
    // Two records start as two passes. Once the alert is answered with yes the backs are added and
    // the total becomes four, so passes can grow during a run. The last number counts finished
    // pages, which is why it is 0 on the first call.
    EXPECT_EQ(told, (std::vector<std::array<int, 5>>{
                        {0, 2, 0, 1, 0}, {1, 2, 0, 1, 1}, {2, 4, 0, 1, 2}, {3, 4, 0, 1, 3}}));

    // The pages of one pass.
    FakePrintDocument saved = halfFoldCard();
    Harness single(saved);
    single.info.setJobDisposition(PrintInfo::JobDisposition::Save);
    // The handler copied below still writes into this same vector.
    told.clear();
    single.progress = harness.progress;
    mw_CardPrintView savedView(&saved);
    single.run(savedView);
    // Saved, both sides belong to one pass, so the page advances and the pass stays at 0.
    EXPECT_EQ(told, (std::vector<std::array<int, 5>>{{0, 1, 0, 2, 0}, {0, 1, 1, 2, 1}}));
}

// Cancel stops the job before the next page: nothing more is drawn, no later pass or alert runs, and
// a saved job leaves no file behind.
TEST(PrintCoordinatorTest, CancelWhilePrintingStopsTheJob)
{
    FakePrintDocument document = halfFoldCard();
    document.merges = true;
    document.records = 3;
    Harness harness(document);
    // Returning false cancels. This lets pass 0 through and refuses the first page of pass 1.
    harness.progress = [](const mw_PrintCoordinator::Progress& p) { return p.pass < 1; };
    mw_CardPrintView view(&document);
    EXPECT_EQ(harness.run(view), (std::vector<Job>{{0, {1}}}));
    EXPECT_FALSE(harness.result);
    EXPECT_TRUE(harness.cancelled);
    // The second output is already open when the handler refuses its page, so two were made
    // although one was drawn on.
    EXPECT_EQ(harness.sinks, 2);
    EXPECT_EQ(harness.alerts, 0);

    FakePrintDocument merged(8192, {{0, 0, 1024, 1024}});
    merged.merges = true;
    merged.records = 3;
    Harness saved(merged);
    saved.info.setJobDisposition(PrintInfo::JobDisposition::Save);
    // The harness names its first output 1.pdf, so this is the very file the job writes to, and
    // the check at the end looks for a file that would otherwise be there.
    saved.info.setOutputFile(saved.folder.filePath("1.pdf"));
    saved.progress = [](const mw_PrintCoordinator::Progress& p) { return p.pass < 2; };
    mw_PrintView savedView(&merged);
    saved.run(savedView);
    EXPECT_TRUE(saved.cancelled);
    // Passes 0 and 1 are drawn, one record each, and the third is refused.
    EXPECT_EQ(merged.draws.size(), 2u);
    EXPECT_FALSE(QFile::exists(saved.info.outputFile()));
}

TEST(PrintCoordinatorTest, CancelledPanelPrintsNothing)
{
    FakePrintDocument document = halfFoldCard();
    Harness harness(document);
    mw_CardPrintView view(&document);
    EXPECT_TRUE(harness.run(view, false).empty());
    EXPECT_FALSE(harness.result);
    // Refusing the panel is told apart from cancelling while pages print: run() gives false in
    // both cases, but wasCancelled() is true just for the latter.
    EXPECT_FALSE(harness.cancelled);
    EXPECT_EQ(harness.sinks, 0);
    EXPECT_EQ(harness.alerts, 0);
}

// A project with nothing to print fails before the print panel and says why; a saved job leaves no
// file, and a page choice that holds no page fails the same way.
TEST(PrintCoordinatorTest, NothingToPrintFailsAndSaysWhy)
{
    // Each document lacks something different: panels, sheet settings, rows and columns above
    // zero, or a fold. The cases point at these locals, which therefore have to live until the
    // loop is done.
    FakePrintDocument noPanels(8192, {});
    FakePrintDocument noSheet(128, {{0, 0, 672, 256}});
    FakePrintDocument flatSheet(128, {{0, 0, 672, 256}});
    flatSheet.settings = {{"numberAcross", 0}, {"numberDown", 0}};
    FakePrintDocument noFold(1024, std::vector<QRectF>(4, {0, 0, 1024, 1344}));
    const auto plain = [](FakePrintDocument& d) { return std::make_unique<mw_PrintView>(&d); };
    const auto label = [](FakePrintDocument& d) { return std::make_unique<mw_LabelPrintView>(&d); };
    const auto card = [](FakePrintDocument& d) { return std::make_unique<mw_CardPrintView>(&d); };
    const struct
    {
        FakePrintDocument* document;
        std::function<std::unique_ptr<mw_PrintView>(FakePrintDocument&)> view;
        // A fragment looked for inside the full reason, not the whole sentence.
        const char* reason;
    } cases[] = {{&noPanels, plain, "no pages"},
                 {&noPanels, card, "no pages"},
                 {&noSheet, label, "no label sheet"},
                 {&flatSheet, label, "no label sheet"},
                 {&noFold, card, "no fold"}};
    for (const auto& c : cases) {
        Harness harness(*c.document);
        // No sink factory is set in this loop, so the coordinator uses its own output and this
        // path is where a file would appear.
        harness.info.setJobDisposition(PrintInfo::JobDisposition::Save);
        harness.info.setOutputFile(harness.folder.filePath("1.pdf"));
        bool panelShown = false;
        const std::unique_ptr<mw_PrintView> view = c.view(*c.document);
        mw_PrintCoordinator coordinator(*view, harness.info);
        // Notes that it was shown and accepts, so a coordinator that asked too early would go on
        // and be caught by the check below.
        coordinator.setPrintPanel([&](mw_PrintView&, PrintInfo&) { return panelShown = true; });
        EXPECT_FALSE(coordinator.run()) << c.reason;
        EXPECT_FALSE(panelShown) << c.reason;
        EXPECT_TRUE(coordinator.nothingPrintedReason().contains(QLatin1String(c.reason)))
            << c.reason << ": " << coordinator.nothingPrintedReason().toStdString();
        EXPECT_FALSE(QFile::exists(harness.info.outputFile())) << c.reason;
        EXPECT_TRUE(c.document->draws.empty()) << c.reason;
    }

    // Pages 2 to 3 of a one-page sheet: the choice holds nothing.
    FakePrintDocument sheet(8192, {{0, 0, 1024, 1024}});
    Harness harness(sheet);
    harness.info.setJobDisposition(PrintInfo::JobDisposition::Save);
    harness.info.setPrintAllPages(false);
    // The range is valid in itself, but the document has just page 1, so what is left after
    // matching them is empty.
    harness.info.setPageRange(2, 3);
    mw_PrintView view(&sheet);
    mw_PrintCoordinator coordinator(view, harness.info);
    coordinator.setShowPrintPanel(false);
    coordinator.setSinkFactory([&](const PrintInfo&) {
        auto writer = std::make_unique<QPdfWriter>(harness.folder.filePath("even.pdf"));
        return std::make_unique<prn_PrintSink>(std::move(writer));
    });
    EXPECT_FALSE(coordinator.run());
    EXPECT_FALSE(coordinator.nothingPrintedReason().isEmpty());
}

} // namespace
