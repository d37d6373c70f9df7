#pragma once

#include <vector>

#include "printing/prn_AccessoryViewController.h"
#include "printing/prn_PrinterCatalog.h"

class QComboBox;
class mw_CardPrintView;

// The print panel's part for greeting cards: the Letter or A4 paper of the printer, half or quad fold,
// and the fold position (quad fold only; a half-fold card folds the way its card type does).
class prn_AccessoryCardViewController : public prn_AccessoryViewController
{
    Q_OBJECT

public:
    prn_AccessoryCardViewController(mw_CardPrintView& view, const prn_PrinterCatalog& catalog,
                                    QWidget* parent = nullptr);

    // The greeting-card papers of the print info's printer.
    [[nodiscard]] const std::vector<prn_Paper>& papers() const { return mPapers; }
    // Makes sure the print info's paper is one of the listed papers.
    void updateCurrentSelectedPaperName();
    [[nodiscard]] QString selectedPaperId();
    void setSelectedPaperId(const QString& id);
    [[nodiscard]] bool cardFoldPositionEnabled() const;
    [[nodiscard]] QString localizedPaperNameForPaperId(const QString& id) const;
    [[nodiscard]] QList<SummaryItem> localizedSummaryItems() const override;

private:
    void reloadPapers();
    void load();
    [[nodiscard]] mw_CardPrintView* cardView() const;

    const prn_PrinterCatalog& mCatalog;
    std::vector<prn_Paper> mPapers;
    QComboBox* mPaper = nullptr;
    QComboBox* mFormat = nullptr;
    QComboBox* mFold = nullptr;
};
