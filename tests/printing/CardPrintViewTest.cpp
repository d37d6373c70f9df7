#include <gtest/gtest.h>

#include <vector>

#include "FakePrintDocument.h"
#include "PrintTestSupport.h"
#include "printing/mw_CardPrintView.h"

namespace {

using printtest::FakePrintDocument;

constexpr uint32_t kGreetingMask = 4;
const QRectF kTallFace(0, 0, 1088, 1408);
const QRectF kWideFace(0, 0, 1408, 1088);

// Where a face lands on the page: its cell, and whether it is turned upside down.
struct Slot
{
    int panel;
    int column;
    int row;
    bool turned;
    friend bool operator==(const Slot&, const Slot&) = default;
};

std::ostream& operator<<(std::ostream& out, const Slot& slot)
{
    return out << "{panel " << slot.panel << " col " << slot.column << " row " << slot.row
               << (slot.turned ? " turned}" : "}");
}

struct CardRun
{
    int pages = 0;
    std::vector<std::vector<Slot>> placed; // per page
};

CardRun printCard(int cardType, int printFormat = -2, double margin = 0, int panels = 4)
{
    const bool wide = cardType == 2 || cardType == 3 || cardType == 5;
    FakePrintDocument document(kGreetingMask,
                               std::vector<QRectF>(size_t(panels), wide ? kWideFace : kTallFace));
    document.card = cardType;
    PrintInfo info;
    info.setPaper(QStringLiteral("na_letter"), {612, 792});
    info.setMargins({margin, margin, margin, margin});
    info.setScaleToFitPage(true);
    info.setJobDisposition(PrintInfo::JobDisposition::Save);
    mw_CardPrintView view(&document);
    document.view = &view;
    if (printFormat != -2)
        view.setCardPrintFormat(printFormat);
    CardRun run;
    run.pages = printtest::printOnce(view, info);
    const QSizeF paper = info.paperSize();
    for (const printtest::Draw& draw : document.draws) {
        if (int(run.placed.size()) < draw.page)
            run.placed.resize(size_t(draw.page));
        const QSizeF face = wide ? kWideFace.size() : kTallFace.size();
        const QPointF middle = draw.transform.map(QPointF(face.width() / 2, face.height() / 2));
        run.placed[size_t(draw.page - 1)].push_back({draw.panel, middle.x() > paper.width() / 2 ? 1 : 0,
                                                     middle.y() > paper.height() / 2 ? 1 : 0,
                                                     draw.transform.m11() < 0});
    }
    return run;
}

TEST(CardPrintViewTest, EveryCardTypeImposesItsFacesInTheirCells)
{
    // Panels: 0 front, 1 inside front, 2 inside back, 3 back.
    struct Case
    {
        int cardType;
        int printFormat;
        std::vector<std::vector<Slot>> pages;
    };
    const Case cases[] = {
        {0, -2, {{{0, 0, 0, true}, {3, 1, 0, true}, {1, 0, 1, false}, {2, 1, 1, false}}}},
        {2, -2, {{{0, 0, 0, true}, {3, 1, 0, true}, {1, 0, 1, false}, {2, 1, 1, false}}}},
        {1, -2, {{{0, 0, 0, true}, {1, 1, 0, false}, {3, 0, 1, false}, {2, 1, 1, false}}}},
        {3, -2, {{{0, 0, 0, true}, {1, 1, 0, false}, {3, 0, 1, false}, {2, 1, 1, false}}}},
        // Half fold: back beside front, then inside back beside inside front, both turned.
        {4, -2, {{{3, 0, 0, false}, {0, 1, 0, false}}, {{2, 0, 0, true}, {1, 1, 0, true}}}},
        {0, 0, {{{3, 0, 0, false}, {0, 1, 0, false}}, {{2, 0, 0, true}, {1, 1, 0, true}}}},
        // Wide half fold: the back (turned) above the front.
        {5, -2, {{{3, 0, 0, true}, {0, 0, 1, false}}, {{2, 0, 0, true}, {1, 0, 1, true}}}},
        {2, 0, {{{3, 0, 0, true}, {0, 0, 1, false}}, {{2, 0, 0, true}, {1, 0, 1, true}}}},
        // A tall top-fold card has no half-fold form: it prints as itself, on one page.
        {1, 0, {{{0, 0, 0, true}, {1, 1, 0, false}, {3, 0, 1, false}, {2, 1, 1, false}}}},
    };
    for (const Case& c : cases) {
        const CardRun run = printCard(c.cardType, c.printFormat);
        EXPECT_EQ(run.pages, int(c.pages.size()))
            << "card type " << c.cardType << " format " << c.printFormat;
        EXPECT_EQ(run.placed, c.pages) << "card type " << c.cardType << " format " << c.printFormat;
    }
}

TEST(CardPrintViewTest, QuadFoldFacesFillTheSheetAndTurnAboutTheirCentre)
{
    // Without margins the four half-size faces tile the Letter sheet exactly.
    FakePrintDocument document(kGreetingMask, std::vector<QRectF>(4, kTallFace));
    document.card = 0;
    PrintInfo info;
    info.setPaper(QStringLiteral("na_letter"), {612, 792});
    info.setScaleToFitPage(true);
    mw_CardPrintView view(&document);
    ASSERT_EQ(printtest::printOnce(view, info), 1);
    ASSERT_EQ(document.draws.size(), 4u);
    const QSizeF face = kTallFace.size();
    // The turned front's top-left corner is at the centre of the sheet; the inside front's at the left.
    const QPointF front = document.draws[0].corner(0, face);
    EXPECT_NEAR(front.x(), 306, 0.01);
    EXPECT_NEAR(front.y(), 396, 0.01);
    const QPointF insideFront = document.draws[2].corner(0, face);
    EXPECT_NEAR(insideFront.x(), 0, 0.01);
    EXPECT_NEAR(insideFront.y(), 396, 0.01);
}

TEST(CardPrintViewTest, MarginsLeaveGuttersAndTheQuadFoldShift)
{
    FakePrintDocument document(kGreetingMask, std::vector<QRectF>(4, kTallFace));
    document.card = 0;
    PrintInfo info;
    info.setPaper(QStringLiteral("na_letter"), {612, 792});
    info.setMargins({18, 18, 18, 18});
    info.setScaleToFitPage(true);
    mw_CardPrintView view(&document);
    ASSERT_EQ(printtest::printOnce(view, info), 1);
    const double s = view.scaleFactorToFitPage();
    const QSizeF face = kTallFace.size();
    // Inside front, bottom left: from the left margin, less the shift of 30 half-size units.
    const QPointF insideFront = document.draws[2].corner(0, face);
    EXPECT_NEAR(insideFront.x(), 18 - 30 * 0.5 / s, 0.01);
    // The gutter between the two columns is twice the margin.
    const QPointF insideBack = document.draws[3].corner(0, face);
    const double faceWidth = face.width() * 0.5 / s;
    EXPECT_NEAR(insideBack.x() - (insideFront.x() + faceWidth), 36, 0.01);
}

TEST(CardPrintViewTest, TablesAndTheirRefusals)
{
    EXPECT_EQ(mw_CardPrintView::convertedCardType(0, 0, 1), 4);
    EXPECT_EQ(mw_CardPrintView::convertedCardType(2, 0, 0), 5);
    EXPECT_EQ(mw_CardPrintView::convertedCardType(6, 0, 1), 6);
    // A tall top-fold card has no half-fold form: it prints as itself.
    EXPECT_EQ(mw_CardPrintView::convertedCardType(1, 0, 0), 1);
    EXPECT_EQ(mw_CardPrintView::convertedCardType(0, -1, 1), 0);
    EXPECT_EQ(mw_CardPrintView::printMetricsForCardType(9).type, -1);
    EXPECT_STREQ(mw_CardPrintView::printMetricsForCardType(5).name, "kWideHalfCard");
}

TEST(CardPrintViewTest, HalfFoldFollowsTheCardTypesFold)
{
    FakePrintDocument document(kGreetingMask, std::vector<QRectF>(4, kTallFace));
    document.card = 0;
    mw_CardPrintView view(&document);
    EXPECT_EQ(view.cardPrintFormat(), mw_CardPrintView::kQuadFold);
    view.setCardFoldType(mw_CardPrintView::kTopFold);
    EXPECT_EQ(view.cardFoldType(), mw_CardPrintView::kTopFold);
    EXPECT_FALSE(view.isDoubleSided());
    view.setCardPrintFormat(mw_CardPrintView::kHalfFold);
    EXPECT_EQ(view.cardFoldType(), mw_CardPrintView::kSideFold);
    EXPECT_TRUE(view.isDoubleSided());
    view.setCardFoldType(mw_CardPrintView::kTopFold);
    EXPECT_EQ(view.cardFoldType(), mw_CardPrintView::kSideFold);
}

// Under half fold the fold is the card type's own, except the wide side-fold card's, which folds at
// the top; the tall top-fold card keeps its fold and stays one-sided.
TEST(CardPrintViewTest, HalfFoldOfEveryCardType)
{
    const struct
    {
        int cardType;
        int fold;
        bool doubleSided;
    } cases[] = {{0, mw_CardPrintView::kSideFold, true}, {1, mw_CardPrintView::kTopFold, false},
                 {2, mw_CardPrintView::kTopFold, true},  {3, mw_CardPrintView::kTopFold, true},
                 {4, mw_CardPrintView::kSideFold, true}, {5, mw_CardPrintView::kTopFold, true}};
    for (const auto& c : cases) {
        FakePrintDocument document(kGreetingMask, std::vector<QRectF>(4, kTallFace));
        document.card = c.cardType;
        mw_CardPrintView view(&document);
        view.setCardPrintFormat(mw_CardPrintView::kHalfFold);
        EXPECT_EQ(view.cardFoldType(), c.fold) << "card type " << c.cardType;
        EXPECT_EQ(view.isDoubleSided(), c.doubleSided) << "card type " << c.cardType;
    }
}

// Invitations and photo greeting cards print their sheet at its own size, in the middle of the paper.
TEST(CardPrintViewTest, UnscaledCardSheetIsCentredOnThePaper)
{
    for (const uint32_t mask : {4u, 16u}) {
        FakePrintDocument document(mask, std::vector<QRectF>(4, {0, 0, 2048, 2688}));
        document.card = 0;
        PrintInfo info;
        info.setPaper(QStringLiteral("na_letter"), {612, 792});
        info.setScaleToFitPage(false);
        info.setCentered(true, true);
        mw_CardPrintView view(&document);
        ASSERT_EQ(printtest::printOnce(view, info), 1);
        QRectF sheet;
        for (const printtest::Draw& draw : document.draws)
            sheet |= draw.transform.mapRect(QRectF(0, 0, 2048, 2688));
        EXPECT_NEAR(sheet.left(), 18, 0.5) << "mask " << mask;
        EXPECT_NEAR(sheet.top(), 18, 0.5) << "mask " << mask;
        EXPECT_NEAR(sheet.width(), 576, 0.5) << "mask " << mask;
        EXPECT_NEAR(sheet.height(), 756, 0.5) << "mask " << mask;
    }
}

TEST(CardPrintViewTest, TwoPanelCardsShowTheBackOnTheInsideFrontsPanel)
{
    FakePrintDocument document(kGreetingMask, std::vector<QRectF>(2, kTallFace));
    mw_CardPrintView view(&document);
    EXPECT_EQ(view.panelForCardFace(3), 1);
    EXPECT_EQ(view.panelForCardFace(2), 1);
    EXPECT_EQ(view.panelForCardFace(1), -1);
    const CardRun run = printCard(0, -2, 0, 2);
    ASSERT_EQ(run.placed.size(), 1u);
    EXPECT_EQ(run.placed[0].size(), 3u);
}

TEST(CardPrintViewTest, AutorotateTurnsAWideCardOnAPortraitSheet)
{
    FakePrintDocument document(kGreetingMask, std::vector<QRectF>(4, kWideFace));
    document.card = 5;
    PrintInfo info;
    info.setPaper(QStringLiteral("na_letter"), {612, 792});
    info.setScaleToFitPage(true);
    info.setAutorotateToFitPage(true);
    mw_CardPrintView view(&document);
    view.setPrintInfo(&info);
    // The half-fold wide sheet (two wide faces stacked) is taller than wide: no turn on portrait.
    EXPECT_FALSE(view.shouldRotateToFitPage());
    info.setOrientation(QPageLayout::Landscape);
    EXPECT_TRUE(view.shouldRotateToFitPage());
    info.setJobDisposition(PrintInfo::JobDisposition::Save);
    EXPECT_EQ(printtest::printOnce(view, info), 2);
    for (const printtest::Draw& draw : document.draws) {
        // Every face lies on the sheet.
        const QRectF on = draw.transform.mapRect(QRectF(QPointF(0, 0), kWideFace.size()));
        EXPECT_TRUE(QRectF(-0.5, -0.5, 793, 613).contains(on))
            << on.x() << "," << on.y() << " " << on.width();
    }
}

} // namespace
