/*
 * Checks what a print view decides from its document and print settings: extra passes, page set,
 * frame, rotation, mirroring and tiling. Each test binds a PrintInfo to a view over a fake
 * document, then either asks the view directly or runs printOnce and examines the draws the fake
 * recorded. Tests often change the same PrintInfo after binding it, so the view has to answer from
 * its current values. Those that print also set the document's view first.
 */
#include <gtest/gtest.h>

#include "FakePrintDocument.h"
#include "PrintTestSupport.h"
#include "printing/mw_PrintView.h"

namespace {

using printtest::FakePrintDocument;

constexpr uint32_t kShirtMask = 8;

// Sets upright Letter paper in points with one margin on all four sides, and returns the object
// passed in. A margin of 36 leaves 540 by 720.
PrintInfo& letter(PrintInfo& info, double margin = 0)
{
    info.setPaper(QStringLiteral("na_letter"), {612, 792});
    info.setMargins({margin, margin, margin, margin});
    return info;
}

TEST(PrintViewTest, BacksidePassOnlyForPrintedJobsWithoutDuplexThatHoldABack)
{
    struct Case
    {
        bool all;
        int first;
        int last;
        PrintInfo::JobDisposition disposition;
        uint32_t duplex;
        bool expected;
    };
    using D = PrintInfo::JobDisposition;
    // Holding page 2 is not enough for a second pass: 1-2 and 1-3 expect one, 2-3 does not.
    // Preview, save and duplex mode 2 each rule it out even when all pages are chosen.
    const Case cases[] = {
        {true, 1, 1, D::Spool, 1, true},   {false, 1, 2, D::Spool, 1, true},
        {false, 2, 3, D::Spool, 1, false}, {false, 1, 1, D::Spool, 1, false},
        {false, 1, 3, D::Spool, 1, true},  {true, 1, 1, D::Preview, 1, false},
        {true, 1, 1, D::Save, 1, false},   {true, 1, 1, D::Spool, 2, false},
    };
    FakePrintDocument document(kShirtMask, {{0, 0, 1024, 1024}});
    document.doubleSided = true;
    for (const Case& c : cases) {
        PrintInfo info;
        // A fresh PrintInfo prints all pages, so first and last matter only in the rows with a
        // range.
        if (!c.all)
            info.setPageRange(c.first, c.last);
        info.setJobDisposition(c.disposition);
        info.setDuplexMode(c.duplex);
        mw_PrintView view(&document);
        view.setPrintInfo(&info);
        EXPECT_EQ(view.requiresBacksidePrintPass(), c.expected)
            << c.first << "-" << c.last << " all " << c.all << " duplex " << c.duplex;
    }
}

TEST(PrintViewTest, LayoutSetsThePageSetForTheFirstPass)
{
    FakePrintDocument document(kShirtMask, {{0, 0, 1024, 1024}});
    document.doubleSided = true;
    PrintInfo info;
    mw_PrintView view(&document);
    view.setPrintInfo(&info);
    view.refreshLayout();
    EXPECT_EQ(info.pageSet(), PrintInfo::kOddPages);
    // A page set already moved on to the even pages must survive a new layout, or the second pass
    // would print the fronts again.
    info.setPageSet(PrintInfo::kEvenPages);
    view.refreshLayout();
    EXPECT_EQ(info.pageSet(), PrintInfo::kEvenPages);
    // A single-sided document drops the odd and even split left by the earlier layouts.
    document.doubleSided = false;
    view.refreshLayout();
    EXPECT_EQ(info.pageSet(), PrintInfo::kAllPages);
    EXPECT_FALSE(view.needsLayout());
    info.setMirrored(true);
    EXPECT_TRUE(view.needsLayout());
}

TEST(PrintViewTest, MergePassesForEveryJobOfAMergingDocumentWithRecords)
{
    FakePrintDocument document(8192, {{0, 0, 1024, 1024}});
    document.merges = true;
    document.records = 3;
    PrintInfo info;
    mw_PrintView view(&document);
    view.setPrintInfo(&info);
    EXPECT_TRUE(view.requiresMergePrintPass());
    info.setJobDisposition(PrintInfo::JobDisposition::Preview);
    EXPECT_TRUE(view.requiresMergePrintPass());
    // A saved job carries every record into its file too.
    info.setJobDisposition(PrintInfo::JobDisposition::Save);
    EXPECT_TRUE(view.requiresMergePrintPass());
    // The three records remain, so records alone do not ask for a merge pass.
    document.merges = false;
    EXPECT_FALSE(view.requiresMergePrintPass());
}

TEST(PrintViewTest, FrameScalesToThePrintRectOrPrintsAtSize)
{
    FakePrintDocument document(kShirtMask, {{0, 0, 2048, 1536}});
    PrintInfo info;
    letter(info, 36);
    mw_PrintView view(&document);
    view.setPrintInfo(&info);
    info.setScaleToFitPage(true);
    // 2048 by 1536 units are 8 by 6 inches, or 576 by 432 points. The margins leave 540 across, so
    // the scale is 540 / 576 = 0.9375 and the height 432 * 0.9375 = 405.
    EXPECT_EQ(view.computeFrame().size(), QSizeF(540, 405));
    info.setScaleToFitPage(false);
    EXPECT_EQ(view.computeFrame().size(), QSizeF(576, 432));
}

TEST(PrintViewTest, PrintRectKeepsAtLeastOnePointAndTheImageableArea)
{
    FakePrintDocument document(kShirtMask, {{0, 0, 256, 256}});
    PrintInfo info;
    letter(info);
    info.setMargins({400, 10, 400, 10});
    mw_PrintView view(&document);
    view.setPrintInfo(&info);
    // The margins take 800 of 612 points, which would give a width of -188 without the lower
    // limit.
    EXPECT_DOUBLE_EQ(view.printRect().width(), 1);
    info.setMargins({0, 0, 0, 0});
    info.setImageablePageBounds({18, 18, 576, 756});
    // With no margins the imageable area is the limit: 18 points in on each side, 612 - 36 by 792
    // - 36.
    EXPECT_EQ(view.printRect(), QRectF(18, 18, 576, 756));
}

TEST(PrintViewTest, AutorotateTurnsContentWhoseOrientationDiffersFromThePage)
{
    FakePrintDocument wide(kShirtMask, {{0, 0, 2048, 1024}});
    FakePrintDocument square(kShirtMask, {{0, 0, 1024, 1024}});
    PrintInfo info;
    letter(info);
    info.setAutorotateToFitPage(true);
    mw_PrintView wideView(&wide);
    wideView.setPrintInfo(&info);
    mw_PrintView squareView(&square);
    squareView.setPrintInfo(&info);
    EXPECT_TRUE(wideView.shouldRotateToFitPage());
    EXPECT_EQ(wideView.computeBounds().size(), QSizeF(1024, 2048));
    // A square counts as upright: it stays put on a portrait page and turns on a landscape one.
    EXPECT_FALSE(squareView.shouldRotateToFitPage());
    info.setOrientation(QPageLayout::Landscape);
    EXPECT_TRUE(squareView.shouldRotateToFitPage());
}

TEST(PrintViewTest, MirroredPrintTurnsLeftAndRight)
{
    FakePrintDocument document(kShirtMask, {{0, 0, 1024, 1024}});
    PrintInfo info;
    letter(info);
    info.setMirrored(true);
    info.setCentered(false, false);
    mw_PrintView view(&document);
    document.view = &view;
    ASSERT_EQ(printtest::printOnce(view, info), 1);
    ASSERT_EQ(document.draws.size(), 1u);
    // The panel's top-left corner lands at the top right of its 4-inch square.
    const QPointF topLeft = document.draws[0].corner(0, {1024, 1024});
    // 1024 units are 4 inches, or 288 points. Without margins or centring the panel starts at the
    // page's corner, so mirroring moves its left edge from 0 to 288.
    EXPECT_NEAR(topLeft.x(), 288, 1e-6);
    EXPECT_NEAR(topLeft.y(), 0, 1e-6);
}

TEST(PrintViewTest, ContentLargerThanThePaperIsTiledRowsFirst)
{
    // A banner three sheets wide and one high, printed at size.
    FakePrintDocument document(512, {{0, 0, 3 * 2176, 2816}});
    PrintInfo info;
    letter(info);
    mw_PrintView view(&document);
    document.view = &view;
    ASSERT_EQ(printtest::printOnce(view, info), 3);
    ASSERT_EQ(document.draws.size(), 3u);
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(document.draws[size_t(page)].page, page + 1);
        // 2176 units are 8.5 inches, one paper width of 612 points, so each sheet shifts the
        // banner that much further left: 0, -612, -1224.
        EXPECT_NEAR(document.draws[size_t(page)].corner(0, {1, 1}).x(), -612.0 * page, 1e-6);
        EXPECT_NEAR(document.draws[size_t(page)].clip.width(), 612, 1e-6);
    }
}

TEST(PrintViewTest, ChosenPagesAndPageSetLimitTheLoop)
{
    FakePrintDocument document(512, {{0, 0, 4 * 2176, 2816}});
    PrintInfo info;
    letter(info);
    mw_PrintView view(&document);
    document.view = &view;
    info.setPageRange(2, 4);
    // The content makes four sheets, and the range drops the first.
    EXPECT_EQ(printtest::printOnce(view, info), 3);
    info.setPrintAllPages(true);
    document.doubleSided = true; // odd pages on the first pass of a printed job
    // Of sheets 1 to 4 the first pass takes 1 and 3, hence two pages and a last draw for page 3.
    EXPECT_EQ(printtest::printOnce(view, info), 2);
    EXPECT_EQ(document.draws.back().page, 3);
}

} // namespace
