/*
 * Drives the print panel through its own controls, without showing it, and checks what it writes
 * into the print info and what it tells the person. A view, a print info and a fake catalog are
 * made first and handed to the panel, which works on that same print info, so the tests read the
 * outcome from there. Some tests derive their own printer from the fake catalog to get special
 * margins. Several also save a picture of the panel. The merge summary and the card tip are tested
 * without a panel.
 */
#include <gtest/gtest.h>

#include <map>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QSpinBox>

#include "FakePrintDocument.h"
#include "printing/mw_CardPrintView.h"
#include "printing/mw_LabelPrintView.h"
#include "printing/prn_AccessoryCardViewController.h"
#include "printing/prn_CardPrintTipWindowController.h"
#include "printing/prn_PrintPanel.h"

namespace {

using printtest::FakePrintDocument;

class FakeCatalog : public prn_PrinterCatalog
{
public:
    QStringList printerNames() const override { return {QStringLiteral("Office"), QStringLiteral("Photo")}; }
    QString defaultPrinterName() const override { return QStringLiteral("Office"); }
    std::vector<prn_Paper> papers(const QString& printer) const override
    {
        // Photo prints to the edge; any other name gets 12 points on each side.
        const QMarginsF margins = printer == QLatin1String("Photo") ? QMarginsF() : QMarginsF(12, 12, 12, 12);
        return {{QStringLiteral("na_letter"),
                 QStringLiteral("Letter"),
                 QStringLiteral("US Letter"),
                 {612, 792},
                 margins},
                {QStringLiteral("na_legal"),
                 QStringLiteral("Legal"),
                 QStringLiteral("US Legal"),
                 {612, 1008},
                 margins},
                {QStringLiteral("iso_a4"), QStringLiteral("A4"), QStringLiteral("A4"), {595, 842}, margins}};
    }
    // Classes derived from this one under other printer names inherit this and so answer false.
    bool supportsDuplex(const QString& printer) const override { return printer == QLatin1String("Office"); }
};

void screenshot(QWidget& widget, const QString& name)
{
    // The widget is never shown, so it is given its natural size here before grab() renders it.
    widget.adjustSize();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // A fatal check returns from this helper alone; the calling test carries on, marked as failed.
    ASSERT_TRUE(widget.grab().save(folder + u'/' + name));
}

TEST(PrintPanelTest, CardPanelListsCardPapersAndSummarisesTheFold)
{
    FakePrintDocument document(4, std::vector<QRectF>(4, {0, 0, 1088, 1408}));
    document.card = 0;
    PrintInfo info;
    // Set before the panel is built, so that the panel meets a paper it can't offer.
    info.setPaper(QStringLiteral("na_legal"), {612, 1008});
    info.setScaleToFitPage(true);
    mw_CardPrintView view(&document);
    view.setPrintInfo(&info);
    const FakeCatalog catalog;
    prn_PrintPanel panel(view, info, catalog, mw_PrintViewFactory::PaperChoice::None,
                         mw_PrintViewFactory::Accessory::Card);
    // The cast gives null for any other kind of accessory, which the next check catches.
    auto* card = qobject_cast<prn_AccessoryCardViewController*>(panel.accessory());
    ASSERT_TRUE(card);
    // Legal is no card paper: the printer's Letter takes its place.
    EXPECT_EQ(info.paperName(), "na_letter");
    // Of the printer's Letter, Legal and A4, Legal is left out.
    EXPECT_EQ(card->papers().size(), 2u);
    EXPECT_TRUE(card->cardFoldPositionEnabled());
    // A PDF offers the card papers at their standard sizes.
    panel.printerBox()->setCurrentText(prn_PrintPanel::saveAsPdfTitle());
    EXPECT_EQ(card->papers().size(), 2u);
    EXPECT_EQ(info.paperSize(), QSizeF(612, 792));
    // Going back from PDF to a printer must keep the card paper, not bring Legal back.
    panel.printerBox()->setCurrentText(QStringLiteral("Office"));
    EXPECT_EQ(info.paperName(), "na_letter");
    // Changed on the view and not through the panel, so the controller has to follow the view's
    // current format. With a half fold the fold position is no longer open to choice.
    view.setCardPrintFormat(mw_CardPrintView::kHalfFold);
    EXPECT_FALSE(card->cardFoldPositionEnabled());
    const auto summary = card->localizedSummaryItems();
    ASSERT_EQ(summary.size(), 3);
    // The second of each pair is the value shown to the person, so the paper appears by its
    // localized name and not its id.
    EXPECT_EQ(summary[0].second, "US Letter");
    EXPECT_EQ(summary[1].second, "Half fold");
    EXPECT_EQ(summary[2].second, "Side fold");
    panel.setPreviewVisible(true);
    EXPECT_TRUE(panel.previewToggle()->isChecked()) << "the toggle says what shows";
    screenshot(panel, QStringLiteral("print-panel-card.png"));
}

TEST(PrintPanelTest, PreviewFollowsItsToggle)
{
    FakePrintDocument document(8, {{0, 0, 2048, 2048}});
    PrintInfo info;
    mw_PrintView view(&document);
    view.setPrintInfo(&info);
    const FakeCatalog catalog;
    prn_PrintPanel panel(view, info, catalog, mw_PrintViewFactory::PaperChoice::SizeAndOrientation,
                         mw_PrintViewFactory::Accessory::None);
    EXPECT_FALSE(panel.previewToggle()->isChecked());
    // isHidden() is used because the panel itself is never shown: isVisible() would be false in
    // either state.
    EXPECT_TRUE(panel.preview()->isHidden());
    panel.previewToggle()->setChecked(true);
    EXPECT_FALSE(panel.preview()->isHidden());
    panel.previewToggle()->setChecked(false);
    EXPECT_TRUE(panel.preview()->isHidden());
    // Setting it from code has to move the toggle as well, so the two can't disagree.
    panel.setPreviewVisible(true);
    panel.setPreviewVisible(false);
    EXPECT_FALSE(panel.previewToggle()->isChecked());
    EXPECT_TRUE(panel.preview()->isHidden());
    screenshot(panel, QStringLiteral("print-panel-no-preview.png"));
}

TEST(PrintPanelTest, SaveAsPdfWritesTheChoicesIntoThePrintInfo)
{
    FakePrintDocument document(8, {{0, 0, 2048, 2048}});
    PrintInfo info;
    mw_PrintView view(&document);
    view.setPrintInfo(&info);
    const FakeCatalog catalog;
    prn_PrintPanel panel(view, info, catalog, mw_PrintViewFactory::PaperChoice::SizeAndOrientation,
                         mw_PrintViewFactory::Accessory::None);
    // The default printer, Office, can print on both sides; a PDF can't, so the choice is switched
    // off below.
    EXPECT_TRUE(panel.duplexBox()->isEnabled());
    panel.printerBox()->setCurrentText(prn_PrintPanel::saveAsPdfTitle());
    EXPECT_FALSE(panel.duplexBox()->isEnabled());
    QString asked;
    // Takes the place of the file dialog, which would wait for a person.
    panel.setSaveFileChooser([&](QWidget*) {
        asked = QStringLiteral("/tmp/out.pdf");
        return asked;
    });
    panel.setPageRange(2, 3);
    panel.paperBox()->setCurrentIndex(panel.paperBox()->findText(QStringLiteral("A4")));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test sends it itself.
    emit panel.paperBox()->activated(panel.paperBox()->currentIndex());
    // Accepting asks the chooser for the file; the checks that follow read the finished choices
    // from the print info.
    panel.accept();
    EXPECT_EQ(panel.result(), QDialog::Accepted);
    EXPECT_EQ(info.jobDisposition(), PrintInfo::JobDisposition::Save);
    EXPECT_EQ(info.outputFile(), asked);
    // Follows from the page range given above.
    EXPECT_FALSE(info.printAllPages());
    EXPECT_EQ(info.firstPage(), 2);
    EXPECT_EQ(info.lastPage(), 3);
    EXPECT_EQ(info.paperSize(), QSizeF(595, 842));
}

TEST(PrintPanelTest, ThePrintersMarginsBoundWhatPrints)
{
    // A printer whose margins differ on every side: left 10, top 20, right 30, bottom 40.
    class Laser : public FakeCatalog
    {
    public:
        QStringList printerNames() const override { return {QStringLiteral("Laser")}; }
        QString defaultPrinterName() const override { return QStringLiteral("Laser"); }
        // Ignores the printer's name and offers A4 alone. The margins are in the order left, top,
        // right, bottom.
        std::vector<prn_Paper> papers(const QString&) const override
        {
            return {{QStringLiteral("iso_a4"),
                     QStringLiteral("A4"),
                     QStringLiteral("A4"),
                     {595, 842},
                     {10, 20, 30, 40}}};
        }
    };
    FakePrintDocument document(8, {{0, 0, 2048, 2048}});
    PrintInfo info;
    info.setPaper(QStringLiteral("iso_a4"), {595, 842});
    mw_PrintView view(&document);
    view.setPrintInfo(&info);
    const Laser catalog;
    prn_PrintPanel panel(view, info, catalog, mw_PrintViewFactory::PaperChoice::SizeAndOrientation,
                         mw_PrintViewFactory::Accessory::None);
    // Building the panel is enough to bring the printer's margins into the print info: 595 - 10 -
    // 30 = 555 wide and 842 - 20 - 40 = 782 high.
    EXPECT_EQ(info.imageablePageBounds(), QRectF(10, 20, 555, 782));
    EXPECT_DOUBLE_EQ(info.minRightMargin(), 30);
    // Turned a quarter anticlockwise, the paper's bottom edge is the page's left.
    info.setOrientation(QPageLayout::Landscape);
    // The page is now 842 x 595. Its left margin is the paper's bottom, 40, and its top is the
    // paper's left, 10, which leaves 842 - 40 - 20 = 782 by 595 - 10 - 30 = 555.
    EXPECT_EQ(info.imageablePageBounds(), QRectF(40, 10, 782, 555));
    // A PDF prints the whole paper.
    panel.printerBox()->setCurrentText(prn_PrintPanel::saveAsPdfTitle());
    // The turned page stays turned, but the margins of the printer chosen before are gone.
    EXPECT_EQ(info.imageablePageBounds(), QRectF(QPointF(), info.paperSize()));
}

// A page larger than what the paper prints: a small overrun is shrunk away (a shirt transfer's only when
// the person lets it), a large one prints on the sheets the panel names, with the choice to shrink it onto
// one; "All" pages runs to the last sheet.
TEST(PrintPanelTest, APageLargerThanThePaperSaysHowItPrints)
{
    // A printer that prints all but 18 points around A4 and Letter.
    class Inkjet : public FakeCatalog
    {
    public:
        QStringList printerNames() const override { return {QStringLiteral("Inkjet")}; }
        QString defaultPrinterName() const override { return QStringLiteral("Inkjet"); }
        std::vector<prn_Paper> papers(const QString&) const override
        {
            const QMarginsF margins(18, 18, 18, 18);
            return {{QStringLiteral("iso_a4"), QStringLiteral("A4"), QStringLiteral("A4"), {595, 842}, margins},
                    {QStringLiteral("na_letter"),
                     QStringLiteral("Letter"),
                     QStringLiteral("US Letter"),
                     {612, 792},
                     margins}};
        }
    };
    constexpr uint32_t kCertificate = 64;
    constexpr uint32_t kShirt = 8;
    constexpr uint32_t kBanner = 512;
    // In points this is 576 x 756, exactly what Letter leaves inside margins of 18.
    const QRectF letterDesign(0, 0, 2048, 2688); // 8 x 10.5 in
    const QRectF banner(0, 0, 5312, 2048);       // 20.75 x 8 in
    struct Case
    {
        uint32_t mask;
        QRectF page;
        QString paper;
        QString summary;
        // Whether the box for shrinking the page is shown.
        bool offered;
        int sheets;
    };
    // A4 leaves 595 - 36 = 559 points of width, and 559 / 576 is 97%. The certificate is shrunk by
    // that at once, while the shirt keeps its size until asked. The banner is 1494 x 576 points on
    // a landscape area of 806 x 559, so it needs two sheets across; the 17 points too many in
    // height do not add a second row.
    const Case cases[] = {
        {kCertificate, letterDesign, "na_letter", "", false, 1},
        {kCertificate, letterDesign, "iso_a4", "The page is shrunk to 97% to fit what this paper prints.", false, 1},
        {kShirt, letterDesign, "iso_a4",
         "The page is a little larger than this paper prints: it prints at its own size, its edges cut off.",
         true, 1},
        {kBanner, banner, "iso_a4",
         "The page is larger than the paper: it prints on 2 sheets, 2 across and 1 down, to be put together.",
         true, 2},
    };
    const Inkjet catalog;
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.mask) + " on " + c.paper.toStdString();
        FakePrintDocument document(c.mask, {c.page});
        PrintInfo info;
        info.setMargins({18, 18, 18, 18});
        info.setPaper(c.paper, c.paper == QLatin1String("iso_a4") ? QSizeF(595, 842) : QSizeF(612, 792));
        // The paper is turned to suit the design, so the banner is measured against the long side
        // of A4.
        info.setOrientation(c.page.width() > c.page.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        mw_PrintView view(&document);
        view.setPrintInfo(&info);
        prn_PrintPanel panel(view, info, catalog, mw_PrintViewFactory::PaperChoice::SizeAndOrientation,
                             mw_PrintViewFactory::Accessory::None);
        EXPECT_EQ(panel.fitSummaryLabel()->text(), c.summary) << name;
        EXPECT_EQ(!panel.fitSummaryLabel()->isHidden(), !c.summary.isEmpty()) << name;
        EXPECT_EQ(!panel.shrinkToFitBox()->isHidden(), c.offered) << name;
        // Starts as an empty range, so a call that set nothing would be noticed.
        int first = 1;
        int last = 0;
        view.pageRange(first, last);
        EXPECT_EQ(last, c.sheets) << name;
        // "All" pages must reach the last sheet, so the box shows the number of sheets and not of
        // design pages.
        EXPECT_EQ(panel.lastPageBox()->value(), c.sheets) << name;
        if (!c.offered)
            continue;
        // Ticked, the page shrinks onto one sheet.
        panel.shrinkToFitBox()->setChecked(true);
        EXPECT_TRUE(info.scaleToFitPage()) << name;
        view.pageRange(first, last);
        EXPECT_EQ(last, 1) << name;
        // The percentage is left open, as it differs between the shirt and the banner.
        EXPECT_TRUE(panel.fitSummaryLabel()->text().startsWith(QLatin1String("The page is shrunk to ")))
            << name << panel.fitSummaryLabel()->text().toStdString();
        // The box stays although the page now fits; hidden, it would leave no way to take the tick
        // back.
        EXPECT_FALSE(panel.shrinkToFitBox()->isHidden()) << name;
        if (c.mask == kShirt)
            screenshot(panel, QStringLiteral("print-panel-shirt-on-a4.png"));
    }
}

TEST(PrintPanelTest, CancelledFileChoiceKeepsThePanelOpen)
{
    FakePrintDocument document(8, {{0, 0, 2048, 2048}});
    PrintInfo info;
    mw_PrintView view(&document);
    const FakeCatalog catalog;
    prn_PrintPanel panel(view, info, catalog, mw_PrintViewFactory::PaperChoice::SizeAndOrientation,
                         mw_PrintViewFactory::Accessory::None);
    panel.printerBox()->setCurrentText(prn_PrintPanel::saveAsPdfTitle());
    // Returning no file name stands for a file dialog that was cancelled.
    panel.setSaveFileChooser([](QWidget*) { return QString(); });
    panel.accept();
    EXPECT_NE(panel.result(), QDialog::Accepted);
    // Choosing PDF in the printer box does not by itself make the job a saved one; without a file
    // the print info keeps its earlier disposition.
    EXPECT_EQ(info.jobDisposition(), PrintInfo::JobDisposition::Spool);
}

TEST(PrintPanelTest, LabelPanelChoosesRowsAndColumns)
{
    FakePrintDocument document(128, {{0, 0, 672, 256}});
    document.settings = {{"numberAcross", 3}, {"numberDown", 10}};
    PrintInfo info;
    mw_LabelPrintView view(&document);
    view.setPrintInfo(&info);
    const FakeCatalog catalog;
    prn_PrintPanel panel(view, info, catalog, mw_PrintViewFactory::PaperChoice::Size,
                         mw_PrintViewFactory::Accessory::Label);
    // The ranges come from the sheet, 10 rows down, with all of them chosen to begin with.
    EXPECT_EQ(info.availableRowRange(), (PrintRange{0, 10}));
    EXPECT_EQ(info.rowRange(), (PrintRange{0, 10}));
    // The summary reads as the person chose, without the print settings' inner names and values.
    EXPECT_EQ(panel.accessory()->summaryText(),
              "Sheet: 3 across, 10 down\nFill the sheet: Yes\nLabels: The whole sheet");
    // Comes before the ranges because turning it off selects the whole sheet.
    info.setUseCustomRange(true);
    info.setRowRange({1, 3});
    info.setColumnRange({0, 2});
    info.setFillToEndOfPage(false);
    EXPECT_EQ(panel.accessory()->summaryText(),
              "Sheet: 3 across, 10 down\nFill the sheet: No\nLabels: Rows 2 to 4, columns 1 to 2");
    screenshot(panel, QStringLiteral("print-panel-labels.png"));

    // A sheet that reaches past the printer's printable area says so once, in the summary.
    info.setImageablePageBounds({36, 36, 540, 720});
    const QString summary = panel.accessory()->summaryText();
    EXPECT_EQ(summary.count(QStringLiteral("past what this printer can print")), 1) << summary.toStdString();
}

// The merge summary says what prints in place of each field no record fills: a field no data fills
// prints as it stands, one every record leaves empty prints blank.
TEST(PrintPanelTest, MergeSummarySaysWhatUnfilledFieldsPrint)
{
    struct Case
    {
        int records;
        // The first list holds fields that no data fills, the second those that every record
        // leaves empty.
        mw_UnfilledMergeFields unfilled;
        QString summary;
        // Records whose text is too long for its box. Empty by default, so the cases without such
        // text can omit it.
        QStringList unfit = {};
    };
    // One record and one field take the singular wording. With no records at all the two lists are
    // joined, as nothing is merged and both kinds print as they stand. Of seven records that don't
    // fit, five are named and the rest counted as "2 more".
    const Case cases[] = {
        {0, {}, QString()},
        {3, {}, "3 merge records will print."},
        {1, {{"Nickname"}, {}}, "1 merge record will print. No merge data fills <<Nickname>>, which will print "
                                "as it stands."},
        {2, {{"A", "B"}, {"HomeCity"}},
         "2 merge records will print. No merge data fills <<A>> and <<B>>, which will print as they stand. "
         "Every record leaves <<HomeCity>> empty, which will print blank."},
        {0, {{"FirstName"}, {"City"}},
         "No merge data is chosen (File > Mail Merge…), so merge fields print as they stand: <<FirstName>> "
         "and <<City>>."},
        {4, {}, "4 merge records will print. The text of record 3 (Cy Cole) does not fit its box even in "
                "smaller type: it will be cut.", {"3 (Cy Cole)"}},
        {9, {},
         "9 merge records will print. The text of records 1, 2, 3, 4, 5, and 2 more does not fit its box even "
         "in smaller type: it will be cut.",
         {"1", "2", "3", "4", "5", "6", "7"}},
    };
    // Holds the current default locale. The expected sentences use English wording and list
    // commas, so the locale is fixed for the loop and put back after it; the checks inside don't
    // return early, so the restoring line is reached.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Case& c : cases) {
        FakePrintDocument document(128, {{0, 0, 672, 256}});
        document.merges = true;
        document.records = c.records;
        document.unfilled = c.unfilled;
        document.unfit = c.unfit;
        mw_LabelPrintView view(&document);
        // Plain strings, so that a failure prints readable text.
        EXPECT_EQ(prn_PrintPanel::mergeSummary(view).toStdString(), c.summary.toStdString());
    }
    QLocale::setDefault(saved);
}

} // namespace

namespace {

TEST(CardPrintTipTest, TickedBoxTurnsTheTipOff)
{
    prn_CardPrintTipWindowController& tip =
        prn_CardPrintTipWindowController::sharedCardPrintTipWindowController();
    EXPECT_TRUE(prn_CardPrintTipWindowController::shouldShowCardPrintTip());
    // Closing with the box unticked must leave the tip on.
    tip.onClose();
    EXPECT_TRUE(prn_CardPrintTipWindowController::shouldShowCardPrintTip());
    screenshot(tip, QStringLiteral("card-print-tip.png"));
    tip.showAgainCheckBox()->setChecked(true);
    tip.onClose();
    EXPECT_FALSE(prn_CardPrintTipWindowController::shouldShowCardPrintTip());
    // The setting outlives this controller, so it is put back for whatever runs next, including
    // this test, which begins by expecting true. The shared instance is released after that, and
    // tip must not be used from then on.
    prn_CardPrintTipWindowController::setShouldShowCardPrintTip(true);
    prn_CardPrintTipWindowController::releaseSharedCardPrintTipWindowController();
}

} // namespace
