#include <gtest/gtest.h>

#include <vector>

#include "FakePrintDocument.h"
#include "PrintTestSupport.h"
#include "printing/mw_EnvelopePrintView.h"
#include "printing/mw_LabelPrintView.h"
#include "printing/mw_ScrapbookPrintView.h"

namespace {

using printtest::FakePrintDocument;

constexpr uint32_t kLabelMask = 128;
const QRectF kLabel(0, 0, 672, 256);

// Thirty address labels on a Letter sheet.
QVariantMap sheetOf30()
{
    return {{"numberAcross", 3}, {"numberDown", 10},  {"topMargin", 128},      {"bottomMargin", 128},
            {"leftMargin", 48},  {"rightMargin", 48}, {"horizontalPitch", 32}, {"verticalPitch", 0}};
}

struct Label
{
    int page;
    int record;
    int panel;
    int column;
    int row;
    friend bool operator==(const Label&, const Label&) = default;
};

std::ostream& operator<<(std::ostream& out, const Label& l)
{
    return out << "{page " << l.page << " record " << l.record << " panel " << l.panel << " at " << l.column
               << "," << l.row << "}";
}

struct LabelRun
{
    int pages = 0;
    std::vector<Label> labels;
};

LabelRun printLabels(int records, bool fill = true, int panels = 1, const PrintRange* rows = nullptr,
                     const PrintRange* columns = nullptr)
{
    FakePrintDocument document(kLabelMask, std::vector<QRectF>(size_t(panels), kLabel));
    document.settings = sheetOf30();
    document.merges = records > 0;
    document.records = records;
    PrintInfo info;
    info.setPaper(QStringLiteral("na_letter"), {612, 792});
    info.setFillToEndOfPage(fill);
    if (rows) {
        info.setUseCustomRange(true);
        info.setRowRange(*rows);
        info.setColumnRange(*columns);
    }
    mw_LabelPrintView view(&document);
    document.view = &view;
    LabelRun run;
    run.pages = printtest::printOnce(view, info);
    for (const printtest::Draw& draw : document.draws) {
        // Back from paper points to the sheet's grid.
        const QPointF at = draw.transform.map(QPointF(0, 0)) * (256.0 / 72.0);
        const int column = int(std::lround((at.x() - 48) / (672 + 32)));
        const int row = int(std::lround((at.y() - 128) / 256));
        EXPECT_NEAR(at.x(), 48 + column * 704, 1e-6);
        EXPECT_NEAR(draw.clip.width(), 672 * 72.0 / 256, 1e-6);
        run.labels.push_back({draw.page, draw.record, draw.panel, column, row});
    }
    return run;
}

TEST(LabelPrintViewTest, SheetBoundsFromTheGrid)
{
    FakePrintDocument document(kLabelMask, {kLabel});
    document.settings = sheetOf30();
    mw_LabelPrintView view(&document);
    EXPECT_EQ(view.documentBounds(), QRectF(0, 0, 2176, 2816));
    document.settings.insert("numberDown", 0);
    mw_LabelPrintView empty(&document);
    EXPECT_TRUE(empty.documentBounds().isNull());
    int first = 1;
    int last = 1;
    empty.knowsPageRange(first, last);
    EXPECT_LT(last, first);
}

TEST(LabelPrintViewTest, FillingTheSheetWithOneLabel)
{
    const LabelRun run = printLabels(0);
    EXPECT_EQ(run.pages, 1);
    ASSERT_EQ(run.labels.size(), 30u);
    EXPECT_EQ(run.labels.front(), (Label{1, 0, 0, 0, 0}));
    EXPECT_EQ(run.labels[4], (Label{1, 0, 0, 1, 1}));
    EXPECT_EQ(run.labels.back(), (Label{1, 0, 0, 2, 9}));
}

TEST(LabelPrintViewTest, WithoutFillingOneLabelAtTheTopLeft)
{
    const LabelRun run = printLabels(0, false);
    EXPECT_EQ(run.pages, 1);
    ASSERT_EQ(run.labels.size(), 1u);
    EXPECT_EQ(run.labels[0], (Label{1, 0, 0, 0, 0}));
}

TEST(LabelPrintViewTest, MergeRecordsAreNumberedAcrossPages)
{
    const LabelRun run = printLabels(45);
    EXPECT_EQ(run.pages, 2);
    ASSERT_EQ(run.labels.size(), 45u);
    for (size_t k = 0; k < run.labels.size(); ++k) {
        EXPECT_EQ(run.labels[k].record, int(k));
        EXPECT_EQ(run.labels[k].page, k < 30 ? 1 : 2);
    }
    EXPECT_EQ(run.labels.back(), (Label{2, 44, 0, 2, 4}));
}

TEST(LabelPrintViewTest, WithoutFillingEachRecordPrintsOnce)
{
    const LabelRun run = printLabels(45, false);
    EXPECT_EQ(run.pages, 2);
    ASSERT_EQ(run.labels.size(), 45u);
    for (size_t k = 0; k < run.labels.size(); ++k)
        EXPECT_EQ(run.labels[k].record, int(k));
}

TEST(LabelPrintViewTest, CustomRangePrintsAtTheRealPositions)
{
    const PrintRange rows{2, 2};
    const PrintRange columns{1, 2};
    const LabelRun run = printLabels(10, true, 1, &rows, &columns);
    EXPECT_EQ(run.pages, 3);
    ASSERT_EQ(run.labels.size(), 10u);
    EXPECT_EQ(run.labels[0], (Label{1, 0, 0, 1, 2}));
    EXPECT_EQ(run.labels[3], (Label{1, 3, 0, 2, 3}));
    EXPECT_EQ(run.labels[8], (Label{3, 8, 0, 1, 2}));
    EXPECT_EQ(run.labels[9], (Label{3, 9, 0, 2, 2}));
}

TEST(LabelPrintViewTest, CustomRangeIsCutToTheSheet)
{
    const PrintRange rows{8, 5};
    const PrintRange columns{0, 3};
    const LabelRun run = printLabels(0, true, 1, &rows, &columns);
    EXPECT_EQ(run.labels.size(), 6u);
    EXPECT_EQ(run.labels.back().row, 9);
}

TEST(LabelPrintViewTest, PanelsAlternateAndRecordsRepeatOverAFullSheet)
{
    const LabelRun run = printLabels(5, true, 2);
    ASSERT_EQ(run.labels.size(), 30u);
    for (size_t k = 0; k < run.labels.size(); ++k) {
        EXPECT_EQ(run.labels[k].panel, int(k % 2));
        EXPECT_EQ(run.labels[k].record, int(k % 5));
    }
}

// A printer's margins within the sheet's own empty margins cut off no label.
TEST(LabelPrintViewTest, PrinterMarginsInsideTheSheetsMarginsLoseNothing)
{
    FakePrintDocument document(16, {{0, 0, 960, 1280}});
    document.settings = {{"numberAcross", 2},   {"numberDown", 2},   {"topMargin", 128},
                         {"bottomMargin", 128}, {"leftMargin", 128}, {"rightMargin", 128}};
    PrintInfo info;
    info.setPaper(QStringLiteral("na_letter"), {612, 792});
    mw_LabelPrintView view(&document);
    view.setPrintInfo(&info);
    info.setPrinterMargins({18, 18, 18, 18});
    EXPECT_FALSE(view.reachesBeyondPrintableArea());
    info.setPrinterMargins({40, 18, 18, 18});
    EXPECT_TRUE(view.reachesBeyondPrintableArea());
}

// Four postcards whose cells reach the edges of the Letter paper keep their size and places whatever
// the margins; only what the printer cannot print is left out, and the view says so.
TEST(LabelPrintViewTest, EdgeToEdgeSheetKeepsItsCells)
{
    FakePrintDocument document(32768, {{0, 0, 1088, 1408}});
    document.settings = {{"numberAcross", 2}, {"numberDown", 2}};
    PrintInfo info;
    info.setPaper(QStringLiteral("na_letter"), {612, 792});
    info.setMargins({18, 18, 18, 18});
    info.setCentered(true, true);
    info.setFillToEndOfPage(true);
    mw_LabelPrintView view(&document);
    view.setPrintInfo(&info);
    EXPECT_FALSE(view.reachesBeyondPrintableArea()) << "a PDF prints the whole paper";
    info.setImageablePageBounds({18, 18, 576, 756});
    EXPECT_TRUE(view.reachesBeyondPrintableArea());
    ASSERT_EQ(printtest::printOnce(view, info), 1);
    ASSERT_EQ(document.draws.size(), 4u);
    const QPointF corners[] = {{0, 0}, {306, 0}, {0, 396}, {306, 396}};
    for (size_t i = 0; i < 4; ++i) {
        const QRectF card = document.draws[i].transform.mapRect(QRectF(0, 0, 1088, 1408));
        EXPECT_NEAR(card.left(), corners[i].x(), 0.5) << i;
        EXPECT_NEAR(card.top(), corners[i].y(), 0.5) << i;
        EXPECT_NEAR(card.width(), 306, 0.5) << i;
        EXPECT_NEAR(card.height(), 396, 0.5) << i;
        // Clipped to the printable part of the paper only.
        const QRectF clip = document.draws[i].clip;
        EXPECT_NEAR(clip.width(), 306 - 18, 0.5) << i;
        EXPECT_NEAR(clip.height(), 396 - 18, 0.5) << i;
    }
}

TEST(EnvelopePrintViewTest, OnePagePerRecordCentredOnThePrintRect)
{
    FakePrintDocument document(4096, {{0, 0, 500 * 256.0 / 72, 300 * 256.0 / 72}});
    PrintInfo info;
    info.setPaper(QStringLiteral("na_letter"), {612, 792});
    info.setMargins({36, 36, 36, 36});
    mw_EnvelopePrintView view(&document);
    document.view = &view;
    EXPECT_EQ(printtest::printOnce(view, info), 1);
    document.merges = true;
    document.records = 4;
    document.draws.clear();
    EXPECT_EQ(printtest::printOnce(view, info), 4);
    ASSERT_EQ(document.draws.size(), 4u);
    EXPECT_EQ(document.draws[3].record, 3);
    view.setPrintInfo(&info);
    view.refreshLayout();
    EXPECT_NEAR(view.locationOfPrintRect({500, 300}).x(), 56, 1e-9);
    EXPECT_NEAR(view.locationOfPrintRect({500, 300}).y(), 36 + (720 - 300) / 2.0, 1e-9);
}

TEST(ScrapbookPrintViewTest, OnePanelPerPageAtTheFirstFacesSize)
{
    FakePrintDocument document(65536, {{0, 0, 2048, 2048}, {0, 0, 1024, 1024}, {0, 0, 2048, 1024}});
    PrintInfo info;
    info.setPaper(QStringLiteral("na_letter"), {612, 792});
    mw_ScrapbookPrintView view(&document);
    document.view = &view;
    EXPECT_EQ(printtest::printOnce(view, info), 3);
    ASSERT_EQ(document.draws.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(document.draws[size_t(i)].panel, i);
        EXPECT_EQ(document.draws[size_t(i)].page, i + 1);
    }
    EXPECT_EQ(view.bounds(), QRectF(0, 0, 2048, 2048));
}

} // namespace
