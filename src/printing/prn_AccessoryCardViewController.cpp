#include "printing/prn_AccessoryCardViewController.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPageSize>

#include "printing/mw_CardPrintView.h"
#include "printing/prn_PaperLists.h"

namespace {

const char* printFormatKey(int format)
{
    switch (format) {
    case mw_CardPrintView::kHalfFold:
        return "kCardPrintFormatHalfFold";
    case mw_CardPrintView::kQuadFold:
        return "kCardPrintFormQuadFold";
    default:
        return "kCardPrintFormatInvalid";
    }
}

const char* foldTypeKey(int fold)
{
    switch (fold) {
    case mw_CardPrintView::kTopFold:
        return "kCardFoldTypeTopFold";
    case mw_CardPrintView::kSideFold:
        return "kCardFoldTypeSideFold";
    default:
        return "kCardFoldTypeInvalid";
    }
}

const char* formatFallback(int format)
{
    return format == mw_CardPrintView::kHalfFold   ? "Half fold"
           : format == mw_CardPrintView::kQuadFold ? "Quad fold"
                                                   : "";
}

const char* foldFallback(int fold)
{
    return fold == mw_CardPrintView::kTopFold    ? "Top fold"
           : fold == mw_CardPrintView::kSideFold ? "Side fold"
                                                 : "";
}

} // namespace

prn_AccessoryCardViewController::prn_AccessoryCardViewController(mw_CardPrintView& view,
                                                                 const prn_PrinterCatalog& catalog,
                                                                 QWidget* parent)
    : prn_AccessoryViewController(view, parent), mCatalog(catalog)
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    mPaper = new QComboBox(this);
    mFormat = new QComboBox(this);
    mFold = new QComboBox(this);
    for (int format : {mw_CardPrintView::kHalfFold, mw_CardPrintView::kQuadFold})
        mFormat->addItem(text(printFormatKey(format), formatFallback(format)), format);
    for (int fold : {mw_CardPrintView::kTopFold, mw_CardPrintView::kSideFold})
        mFold->addItem(text(foldTypeKey(fold), foldFallback(fold)), fold);
    form->addRow(text("paperName", "Paper"), mPaper);
    form->addRow(text("cardPrintFormat", "Print as"), mFormat);
    form->addRow(text("cardFoldType", "Fold"), mFold);

    reloadPapers();
    connect(mPaper, &QComboBox::activated, this,
            [this] { setSelectedPaperId(mPaper->currentData().toString()); });
    connect(mFormat, &QComboBox::activated, this, [this] {
        cardView()->setCardPrintFormat(mFormat->currentData().toInt());
        load();
    });
    connect(mFold, &QComboBox::activated, this, [this] {
        cardView()->setCardFoldType(mFold->currentData().toInt());
        load();
    });
    connect(&view, &mw_CardPrintView::cardPrintFormatChanged, this, &prn_AccessoryCardViewController::load);
    connect(&view, &mw_CardPrintView::cardFoldTypeChanged, this, &prn_AccessoryCardViewController::load);
    connect(&view.info(), &PrintInfo::changed, this, [this](const QString& key) {
        if (key == QLatin1String(PrintInfo::kPrinter))
            reloadPapers();
        else if (key == QLatin1String(PrintInfo::kPaperName))
            load();
    });
}

mw_CardPrintView* prn_AccessoryCardViewController::cardView() const
{
    return static_cast<mw_CardPrintView*>(mPrintView.data());
}

void prn_AccessoryCardViewController::reloadPapers()
{
    const QString printer = mPrintView->info().printerName();
    if (printer.isEmpty()) {
        // A PDF takes the card papers at their standard sizes.
        mPapers = prn_PaperLists::standardPapers({QPageSize::Letter, QPageSize::A4});
    } else {
        mPapers = prn_PaperLists::greetingCardPapers(mCatalog, printer);
    }
    updateCurrentSelectedPaperName();
    load();
}

void prn_AccessoryCardViewController::load()
{
    const QSignalBlocker blockPaper(mPaper);
    mPaper->clear();
    for (const prn_Paper& paper : mPapers)
        mPaper->addItem(paper.localizedName, paper.id);
    mPaper->setCurrentIndex(mPaper->findData(mPrintView->info().paperName()));
    mPaper->setEnabled(!mPapers.empty());
    mFormat->setCurrentIndex(mFormat->findData(cardView()->cardPrintFormat()));
    mFold->setCurrentIndex(mFold->findData(cardView()->cardFoldType()));
    mFold->setEnabled(cardFoldPositionEnabled());
    emit summaryChanged();
}

void prn_AccessoryCardViewController::updateCurrentSelectedPaperName()
{
    PrintInfo& info = mPrintView->info();
    const QString id = prn_PaperLists::validPaperId(mPapers, info.paperName());
    if (id != info.paperName())
        setSelectedPaperId(id);
}

QString prn_AccessoryCardViewController::selectedPaperId()
{
    updateCurrentSelectedPaperName();
    return mPrintView->info().paperName();
}

void prn_AccessoryCardViewController::setSelectedPaperId(const QString& id)
{
    for (const prn_Paper& paper : mPapers)
        if (paper.id == id) {
            mPrintView->info().setPaper(paper.id, paper.size);
            return;
        }
    mPrintView->info().setPaperName(id);
}

bool prn_AccessoryCardViewController::cardFoldPositionEnabled() const
{
    return cardView()->cardPrintFormat() != mw_CardPrintView::kHalfFold;
}

QString prn_AccessoryCardViewController::localizedPaperNameForPaperId(const QString& id) const
{
    return prn_PaperLists::localizedPaperName(mPapers, id);
}

QList<prn_AccessoryViewController::SummaryItem> prn_AccessoryCardViewController::localizedSummaryItems() const
{
    const int format = cardView()->cardPrintFormat();
    const int fold = cardView()->cardFoldType();
    return {
        {text("paperName", "Paper"), localizedPaperNameForPaperId(mPrintView->info().paperName())},
        {text("cardPrintFormat", "Print as"), text(printFormatKey(format), formatFallback(format))},
        {text("cardFoldType", "Fold"), text(foldTypeKey(fold), foldFallback(fold))},
    };
}
