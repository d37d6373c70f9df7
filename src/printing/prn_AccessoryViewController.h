#pragma once

#include <QPair>
#include <QPointer>
#include <QWidget>

#include "printing/mw_PrintView.h"

class QCheckBox;
class QSpinBox;

// The print panel's part for label sheets: fill the sheet, or print only chosen rows and columns of it.
// Bound to the print view's print info; gives the panel a short summary of the settings.
class prn_AccessoryViewController : public QWidget
{
    Q_OBJECT

public:
    using SummaryItem = QPair<QString, QString>;

    explicit prn_AccessoryViewController(mw_PrintView& view, QWidget* parent = nullptr);

    [[nodiscard]] mw_PrintView* printView() const { return mPrintView; }
    // Name and value of each choice the panel summarises, as the person reads them: the sheet, whether
    // it is filled, which labels print, and a note when the sheet reaches past the printable area.
    [[nodiscard]] virtual QList<SummaryItem> localizedSummaryItems() const;
    // The panel's text for the summary.
    [[nodiscard]] QString summaryText() const;

signals:
    void summaryChanged();

protected:
    // Interface texts: the default string table's text for the key, else the fallback.
    [[nodiscard]] static QString text(const char* key, const char* fallback);

    QPointer<mw_PrintView> mPrintView;

private:
    void load();
    void store();

    QCheckBox* mFill = nullptr;
    QCheckBox* mCustomRange = nullptr;
    QSpinBox* mFirstRow = nullptr;
    QSpinBox* mLastRow = nullptr;
    QSpinBox* mFirstColumn = nullptr;
    QSpinBox* mLastColumn = nullptr;
};
