#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "printing/mw_PrintViewFactory.h"
#include "printing/prn_PrinterCatalog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QRadioButton;
class QSpinBox;
class PrintInfo;
class mw_PrintView;
class prn_AccessoryViewController;

// The print panel: printer (or "Save as PDF"), copies, pages, page set, two-sided printing, paper and
// orientation where the project asks for them, the project's own part (labels or cards) and a preview
// of the pages as they will print. Accepting writes the choices into the print info.
class prn_PrintPanel : public QDialog
{
    Q_OBJECT

public:
    // Asks where a saved job goes; empty when the person cancels.
    using SaveFileChooser = std::function<QString(QWidget* parent)>;

    prn_PrintPanel(mw_PrintView& view, PrintInfo& info, const prn_PrinterCatalog& catalog,
                   mw_PrintViewFactory::PaperChoice paperChoice, mw_PrintViewFactory::Accessory accessory,
                   QWidget* parent = nullptr);
    ~prn_PrintPanel() override;

    void setSaveFileChooser(SaveFileChooser chooser) { mChooseFile = std::move(chooser); }
    [[nodiscard]] static QString saveAsPdfTitle();
    // What a merge will print, and which merge fields no record fills: as they stand or blank; empty
    // for a project without merge fields or records.
    [[nodiscard]] static QString mergeSummary(mw_PrintView& view);
    // How a page the paginator tiles lies on the paper when it does not fit one sheet at its own size:
    // shrunk, on how many sheets, or cut at its edges; empty when it fits or the view lays out its pages.
    [[nodiscard]] static QString fitSummary(mw_PrintView& view);

    // Controls, for the tests.
    [[nodiscard]] QComboBox* printerBox() const { return mPrinter; }
    [[nodiscard]] QComboBox* paperBox() const { return mPaper; }
    [[nodiscard]] QComboBox* pageSetBox() const { return mPageSet; }
    [[nodiscard]] QComboBox* duplexBox() const { return mDuplex; }
    [[nodiscard]] QSpinBox* copiesBox() const { return mCopies; }
    [[nodiscard]] QSpinBox* lastPageBox() const { return mTo; }
    [[nodiscard]] prn_AccessoryViewController* accessory() const { return mAccessory; }
    [[nodiscard]] QLabel* mergeSummaryLabel() const { return mMergeSummary; }
    [[nodiscard]] QLabel* fitSummaryLabel() const { return mFitSummary; }
    [[nodiscard]] QCheckBox* shrinkToFitBox() const { return mShrinkToFit; }
    void setPageRange(int first, int last);
    // Shows or hides the preview of the pages, ticking "Show preview" to match.
    void setPreviewVisible(bool visible);
    [[nodiscard]] QPrintPreviewWidget* preview() const { return mPreview; }
    [[nodiscard]] QCheckBox* previewToggle() const { return mPreviewToggle; }

    void accept() override;

private:
    void printerChanged();
    void reloadPapers();
    // The chosen printer's margins on the chosen paper, into the print info.
    void updatePrinterMargins();
    void updatePreview();
    // The fit line, the shrink choice and the last page of "All" for the paper as it now is.
    void updateFit();
    void renderPreview(QPrinter* printer);
    [[nodiscard]] bool savesToFile() const;

    mw_PrintView& mView;
    PrintInfo& mInfo;
    const prn_PrinterCatalog& mCatalog;
    SaveFileChooser mChooseFile;
    std::vector<prn_Paper> mPapers;
    QLabel* mMergeSummary = nullptr;
    QLabel* mFitSummary = nullptr;
    QCheckBox* mShrinkToFit = nullptr;
    QComboBox* mPrinter = nullptr;
    QSpinBox* mCopies = nullptr;
    QRadioButton* mAllPages = nullptr;
    QRadioButton* mSomePages = nullptr;
    QSpinBox* mFrom = nullptr;
    QSpinBox* mTo = nullptr;
    QComboBox* mPageSet = nullptr;
    QComboBox* mDuplex = nullptr;
    QComboBox* mPaper = nullptr;
    QComboBox* mOrientation = nullptr;
    prn_AccessoryViewController* mAccessory = nullptr;
    QLabel* mSummary = nullptr;
    QCheckBox* mPreviewToggle = nullptr;
    QPrintPreviewWidget* mPreview = nullptr;
};
