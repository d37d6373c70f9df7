#include "printing/prn_PrintPanel.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "printing/PrintInfo.h"
#include "printing/mw_CardPrintView.h"
#include "printing/mw_PrintOperation.h"
#include "printing/mw_PrintView.h"
#include "printing/prn_AccessoryCardViewController.h"
#include "printing/prn_PaperLists.h"
#include "printing/prn_PrintDocument.h"
#include "printing/prn_PrintSink.h"
#include "widgets/FileDialogFolders.h"

prn_PrintPanel::prn_PrintPanel(mw_PrintView& view, PrintInfo& info, const prn_PrinterCatalog& catalog,
                               mw_PrintViewFactory::PaperChoice paperChoice,
                               mw_PrintViewFactory::Accessory accessory, QWidget* parent)
    : QDialog(parent), mView(view), mInfo(info), mCatalog(catalog)
{
    setWindowTitle(tr("Print"));
    mChooseFile = [](QWidget* owner) {
        return pf::FileDialogFolders::chooseSaveFile(owner, tr("Save as PDF"),
                                                     pf::FileDialogFolders::Kind::Documents,
                                                     tr("PDF documents (*.pdf)"), QStringLiteral("pdf"));
    };

    auto* settings = new QWidget(this);
    auto* form = new QFormLayout(settings);
    mPrinter = new QComboBox(settings);
    mPrinter->addItems(catalog.printerNames());
    mPrinter->addItem(saveAsPdfTitle());
    form->addRow(tr("Printer:"), mPrinter);

    mCopies = new QSpinBox(settings);
    mCopies->setRange(1, 999);
    mCopies->setValue(info.copies());
    form->addRow(tr("Copies:"), mCopies);

    auto* pages = new QWidget(settings);
    auto* pagesLayout = new QHBoxLayout(pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    mAllPages = new QRadioButton(tr("All"), pages);
    mSomePages = new QRadioButton(tr("From"), pages);
    mFrom = new QSpinBox(pages);
    mTo = new QSpinBox(pages);
    mFrom->setRange(1, 9999);
    mTo->setRange(1, 9999);
    pagesLayout->addWidget(mAllPages);
    pagesLayout->addWidget(mSomePages);
    pagesLayout->addWidget(mFrom);
    pagesLayout->addWidget(new QLabel(tr("to"), pages));
    pagesLayout->addWidget(mTo);
    pagesLayout->addStretch();
    mAllPages->setChecked(info.printAllPages());
    mSomePages->setChecked(!info.printAllPages());
    mFrom->setValue(info.firstPage());
    mTo->setValue(std::max(info.firstPage(), info.lastPage()));
    form->addRow(tr("Pages:"), pages);

    mPageSet = new QComboBox(settings);
    mPageSet->addItem(tr("All pages"), int(PrintInfo::kAllPages));
    mPageSet->addItem(tr("Odd pages only"), int(PrintInfo::kOddPages));
    mPageSet->addItem(tr("Even pages only"), int(PrintInfo::kEvenPages));
    mPageSet->setCurrentIndex(mPageSet->findData(info.pageSet()));
    form->addRow(tr("Print:"), mPageSet);

    mDuplex = new QComboBox(settings);
    mDuplex->addItem(tr("Off"), uint(PrintInfo::kDuplexNone));
    mDuplex->addItem(tr("Long-edge binding"), uint(PrintInfo::kDuplexLongEdge));
    mDuplex->addItem(tr("Short-edge binding"), uint(PrintInfo::kDuplexShortEdge));
    mDuplex->setCurrentIndex(std::max(0, mDuplex->findData(uint(info.duplexMode()))));
    form->addRow(tr("Two-sided:"), mDuplex);

    if (paperChoice != mw_PrintViewFactory::PaperChoice::None) {
        mPaper = new QComboBox(settings);
        form->addRow(tr("Paper size:"), mPaper);
        connect(mPaper, &QComboBox::activated, this, [this] {
            const int index = mPaper->currentIndex();
            if (index >= 0 && index < int(mPapers.size()))
                mInfo.setPaper(mPapers[size_t(index)].id, mPapers[size_t(index)].size);
            updatePrinterMargins();
            updatePreview();
        });
    }
    if (paperChoice == mw_PrintViewFactory::PaperChoice::SizeAndOrientation) {
        mOrientation = new QComboBox(settings);
        mOrientation->addItem(tr("Portrait"), int(QPageLayout::Portrait));
        mOrientation->addItem(tr("Landscape"), int(QPageLayout::Landscape));
        mOrientation->setCurrentIndex(mOrientation->findData(int(info.orientation())));
        form->addRow(tr("Orientation:"), mOrientation);
        connect(mOrientation, &QComboBox::activated, this, [this] {
            mInfo.setOrientation(QPageLayout::Orientation(mOrientation->currentData().toInt()));
            updatePreview();
        });
    }

    auto* column = new QVBoxLayout;
    column->addWidget(settings);
    mFitSummary = new QLabel(this);
    mFitSummary->setObjectName(QStringLiteral("fitSummary"));
    mFitSummary->setWordWrap(true);
    column->addWidget(mFitSummary);
    mShrinkToFit = new QCheckBox(tr("Shrink to fit one sheet"), this);
    mShrinkToFit->setObjectName(QStringLiteral("shrinkToFit"));
    column->addWidget(mShrinkToFit);
    connect(mShrinkToFit, &QCheckBox::toggled, this, [this](bool on) {
        if (on != mInfo.scaleToFitPage())
            mInfo.setScaleToFitPage(on);
        updatePreview();
    });
    if (const QString merge = mergeSummary(view); !merge.isEmpty()) {
        mMergeSummary = new QLabel(merge, this);
        mMergeSummary->setObjectName(QStringLiteral("mergeSummary"));
        mMergeSummary->setWordWrap(true);
        column->addWidget(mMergeSummary);
    }
    if (accessory != mw_PrintViewFactory::Accessory::None) {
        auto* group = new QGroupBox(
            accessory == mw_PrintViewFactory::Accessory::Card ? tr("Card") : tr("Labels"), this);
        auto* groupLayout = new QVBoxLayout(group);
        auto* card = qobject_cast<mw_CardPrintView*>(&view);
        if (accessory == mw_PrintViewFactory::Accessory::Card && card)
            mAccessory = new prn_AccessoryCardViewController(*card, catalog, group);
        else
            mAccessory = new prn_AccessoryViewController(view, group);
        groupLayout->addWidget(mAccessory);
        mSummary = new QLabel(group);
        mSummary->setObjectName(QStringLiteral("summary"));
        mSummary->setWordWrap(true);
        mSummary->setEnabled(false);
        groupLayout->addWidget(mSummary);
        column->addWidget(group);
        connect(mAccessory, &prn_AccessoryViewController::summaryChanged, this,
                &prn_PrintPanel::updatePreview);
    }
    column->addStretch();

    mPreviewToggle = new QCheckBox(tr("Show preview"), this);
    column->addWidget(mPreviewToggle);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    mPreview = new QPrintPreviewWidget(this);
    mPreview->setMinimumSize(360, 420);
    mPreview->setVisible(false);
    connect(mPreview, &QPrintPreviewWidget::paintRequested, this, &prn_PrintPanel::renderPreview);
    connect(mPreviewToggle, &QCheckBox::toggled, this, &prn_PrintPanel::setPreviewVisible);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(column);
    layout->addWidget(mPreview, 1);

    const int current = mPrinter->findText(info.printerName());
    mPrinter->setCurrentIndex(current >= 0 ? current
                                           : std::max(0, mPrinter->findText(catalog.defaultPrinterName())));
    connect(mPrinter, &QComboBox::currentIndexChanged, this, &prn_PrintPanel::printerChanged);
    printerChanged();
}

prn_PrintPanel::~prn_PrintPanel() = default;

QString prn_PrintPanel::mergeSummary(mw_PrintView& view)
{
    prn_PrintDocument* document = view.document();
    if (!document || !document->supportsMerge())
        return {};
    const int records = document->mergeRecordCount();
    const mw_UnfilledMergeFields unfilled = document->unfilledMergeFields();
    if (records == 0 && unfilled.isEmpty())
        return {};
    const auto named = [](const QStringList& fields) {
        QStringList shown;
        for (const QString& field : fields)
            shown.append(QStringLiteral("<<%1>>").arg(field));
        return QLocale().createSeparatedList(shown);
    };
    // Without records nothing is filled in: every field prints as it stands.
    if (records == 0) {
        return tr("No merge data is chosen (File > Mail Merge…), so merge fields print as they stand: %1.")
            .arg(named(unfilled.unbound + unfilled.empty));
    }
    QString summary =
        records == 1 ? tr("1 merge record will print.") : tr("%1 merge records will print.").arg(records);
    if (!unfilled.unbound.isEmpty())
        summary += QLatin1Char(' ') + (unfilled.unbound.size() == 1
                                           ? tr("No merge data fills %1, which will print as it stands.")
                                           : tr("No merge data fills %1, which will print as they stand."))
                                          .arg(named(unfilled.unbound));
    if (!unfilled.empty.isEmpty())
        summary += QLatin1Char(' ') +
                   tr("Every record leaves %1 empty, which will print blank.").arg(named(unfilled.empty));
    if (QStringList unfit = document->mergeRecordsThatDoNotFit(); !unfit.isEmpty()) {
        constexpr int kNamed = 5;
        const qsizetype more = unfit.size() - kNamed;
        if (more > 0) {
            unfit.resize(kNamed);
            unfit.append(tr("%n more", nullptr, int(more)));
        }
        summary += QLatin1Char(' ') + (unfit.size() == 1 && more <= 0
                                           ? tr("The text of record %1 does not fit its box even in "
                                                "smaller type: it will be cut.")
                                           : tr("The text of records %1 does not fit its box even in "
                                                "smaller type: it will be cut."))
                                          .arg(QLocale().createSeparatedList(unfit));
    }
    return summary;
}

QString prn_PrintPanel::fitSummary(mw_PrintView& view)
{
    int first = 1;
    int last = 0;
    if (view.knowsPageRange(first, last))
        return {};
    const mw_PrintView::Fit own = view.fitAtOwnSize();
    const int percent = int(std::lround(view.printingScale() * 100));
    if (view.shouldScaleToFitPage())
        return own.sheets() > 1 || own.cut || own.scale < 1
                   ? tr("The page is shrunk to %1% to fit one sheet.").arg(percent)
                   : QString();
    if (own.sheets() > 1)
        return tr("The page is larger than the paper: it prints on %1 sheets, %2 across and %3 down, to "
                  "be put together.")
            .arg(own.sheets())
            .arg(own.across)
            .arg(own.down);
    if (own.cut)
        return tr("The page is a little larger than this paper prints: it prints at its own size, its "
                  "edges cut off.");
    if (own.scale < 1)
        return tr("The page is shrunk to %1% to fit what this paper prints.").arg(percent);
    return {};
}

QString prn_PrintPanel::saveAsPdfTitle()
{
    return tr("Save as PDF");
}

bool prn_PrintPanel::savesToFile() const
{
    return mPrinter->currentText() == saveAsPdfTitle();
}

void prn_PrintPanel::printerChanged()
{
    const bool file = savesToFile();
    mInfo.setPrinterName(file ? QString() : mPrinter->currentText());
    mDuplex->setEnabled(!file && mCatalog.supportsDuplex(mInfo.printerName()));
    if (!mDuplex->isEnabled())
        mDuplex->setCurrentIndex(0);
    mCopies->setEnabled(!file);
    reloadPapers();
    updatePrinterMargins();
    updatePreview();
}

void prn_PrintPanel::updatePrinterMargins()
{
    QMarginsF margins;
    if (!savesToFile()) {
        const std::vector<prn_Paper> papers = prn_PaperLists::papers(mCatalog, mInfo.printerName());
        auto paper = std::find_if(papers.begin(), papers.end(),
                                  [&](const prn_Paper& p) { return p.id == mInfo.paperName(); });
        if (paper == papers.end())
            paper = std::find_if(papers.begin(), papers.end(), [&](const prn_Paper& p) {
                return prn_PaperLists::sameSize(p.size, mInfo.portraitPaperSize());
            });
        if (paper != papers.end())
            margins = paper->margins;
    }
    mInfo.setPrinterMargins(margins);
}

void prn_PrintPanel::reloadPapers()
{
    if (!mPaper)
        return;
    mPapers =
        savesToFile() ? std::vector<prn_Paper>() : prn_PaperLists::papers(mCatalog, mInfo.printerName());
    if (mPapers.empty()) {
        // A PDF (or a printer that lists nothing) offers the common sizes.
        mPapers = prn_PaperLists::standardPapers(
            {QPageSize::Letter, QPageSize::Legal, QPageSize::A4, QPageSize::A5});
    }
    const QSignalBlocker blocker(mPaper);
    mPaper->clear();
    int selected = -1;
    for (size_t i = 0; i < mPapers.size(); ++i) {
        mPaper->addItem(mPapers[i].localizedName);
        const QSizeF size = mPapers[i].size;
        const QSizeF current = mInfo.portraitPaperSize();
        if (mPapers[i].id == mInfo.paperName())
            selected = int(i);
        else if (selected < 0 && std::lround(size.width()) == std::lround(current.width()) &&
                 std::lround(size.height()) == std::lround(current.height()))
            selected = int(i);
    }
    mPaper->setCurrentIndex(std::max(selected, 0));
    if (selected < 0)
        mInfo.setPaper(mPapers.front().id, mPapers.front().size);
}

void prn_PrintPanel::setPageRange(int first, int last)
{
    mSomePages->setChecked(true);
    mFrom->setValue(first);
    mTo->setValue(last);
}

void prn_PrintPanel::setPreviewVisible(bool visible)
{
    if (mPreviewToggle->isChecked() != visible) {
        // The toggle's own signal comes back here.
        mPreviewToggle->setChecked(visible);
        return;
    }
    mPreview->setVisible(visible);
    updatePreview();
    if (!visible)
        adjustSize();
}

void prn_PrintPanel::updateFit()
{
    const QString fit = fitSummary(mView);
    mFitSummary->setText(fit);
    mFitSummary->setVisible(!fit.isEmpty());
    // The choice is offered while the page at its own size needs more than one sheet or loses its edges.
    int first = 1;
    int last = 0;
    const bool paginated = !mView.knowsPageRange(first, last);
    const mw_PrintView::Fit own = mView.fitAtOwnSize();
    mShrinkToFit->setVisible(paginated && (own.sheets() > 1 || own.cut));
    {
        const QSignalBlocker quiet(mShrinkToFit);
        mShrinkToFit->setChecked(mInfo.scaleToFitPage());
    }
    mView.pageRange(first, last);
    if (mAllPages->isChecked() && last >= 1)
        mTo->setValue(last);
}

void prn_PrintPanel::updatePreview()
{
    updateFit();
    if (mSummary && mAccessory)
        mSummary->setText(mAccessory->summaryText());
    if (mPreview && !mPreview->isHidden())
        mPreview->updatePreview();
}

void prn_PrintPanel::renderPreview(QPrinter* printer)
{
    // The pages as they will print, without the page set of a back-side pass.
    const PrintInfo::JobDisposition disposition = mInfo.jobDisposition();
    mInfo.setJobDisposition(PrintInfo::JobDisposition::Preview);
    printer->setFullPage(true);
    prn_PrintSink sink(*printer);
    if (sink.begin(mInfo))
        mw_PrintOperation::run(mView, mInfo, sink);
    sink.end();
    mInfo.setJobDisposition(disposition);
}

void prn_PrintPanel::accept()
{
    if (savesToFile()) {
        const QString file = mChooseFile ? mChooseFile(this) : QString();
        if (file.isEmpty())
            return;
        mInfo.setJobDisposition(PrintInfo::JobDisposition::Save);
        mInfo.setOutputFile(file);
    } else {
        mInfo.setJobDisposition(PrintInfo::JobDisposition::Spool);
    }
    mInfo.setCopies(mCopies->value());
    if (mAllPages->isChecked())
        mInfo.setPrintAllPages(true);
    else
        mInfo.setPageRange(mFrom->value(), std::max(mFrom->value(), mTo->value()));
    mInfo.setPageSet(mPageSet->currentData().toInt());
    mInfo.setDuplexMode(mDuplex->currentData().toUInt());
    QDialog::accept();
}
