#include "printing/prn_AccessoryViewController.h"

#include <algorithm>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "printing/prn_Strings.h"
#include "printing/mw_LabelPrintView.h"

namespace {

QSpinBox* spinBox(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1, 999);
    return box;
}

QWidget* span(QSpinBox* from, QSpinBox* to, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(from);
    layout->addWidget(new QLabel(QObject::tr("to"), row));
    layout->addWidget(to);
    layout->addStretch();
    return row;
}

} // namespace

prn_AccessoryViewController::prn_AccessoryViewController(mw_PrintView& view, QWidget* parent)
    : QWidget(parent), mPrintView(&view)
{
    // Only the label view has a sheet of rows and columns; other views get the summary alone.
    auto* labels = qobject_cast<mw_LabelPrintView*>(&view);
    if (!labels)
        return;
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    mFill = new QCheckBox(text("fillToEndOfPage", "Fill the sheet"), this);
    mCustomRange = new QCheckBox(text("useCustomRange", "Print only some labels"), this);
    mFirstRow = spinBox(this);
    mLastRow = spinBox(this);
    mFirstColumn = spinBox(this);
    mLastColumn = spinBox(this);
    form->addRow(mFill);
    form->addRow(mCustomRange);
    form->addRow(text("rowRange", "Rows"), span(mFirstRow, mLastRow, this));
    form->addRow(text("columnRange", "Columns"), span(mFirstColumn, mLastColumn, this));

    // The sheet's rows and columns are those of the label layout.
    PrintInfo& info = view.info();
    if (const auto sheet = labels->labelLayout()) {
        info.setAvailableRowRange({0, sheet->numberDown()});
        info.setAvailableColumnRange({0, sheet->numberAcross()});
        if (!info.useCustomRange()) {
            info.setRowRange(info.availableRowRange());
            info.setColumnRange(info.availableColumnRange());
        }
    }
    load();
    for (QCheckBox* box : {mFill, mCustomRange})
        connect(box, &QCheckBox::toggled, this, &prn_AccessoryViewController::store);
    for (QSpinBox* box : {mFirstRow, mLastRow, mFirstColumn, mLastColumn})
        connect(box, &QSpinBox::valueChanged, this, &prn_AccessoryViewController::store);
}

void prn_AccessoryViewController::load()
{
    PrintInfo& info = mPrintView->info();
    const QSignalBlocker blockers[] = {QSignalBlocker(mFill),        QSignalBlocker(mCustomRange),
                                       QSignalBlocker(mFirstRow),    QSignalBlocker(mLastRow),
                                       QSignalBlocker(mFirstColumn), QSignalBlocker(mLastColumn)};
    mFill->setChecked(info.fillToEndOfPage());
    mCustomRange->setChecked(info.useCustomRange());
    for (QSpinBox* box : {mFirstRow, mLastRow})
        box->setMaximum(int(std::max(1u, info.numberOfRows())));
    for (QSpinBox* box : {mFirstColumn, mLastColumn})
        box->setMaximum(int(std::max(1u, info.numberOfColumns())));
    mFirstRow->setValue(int(info.startRow()) + 1);
    mLastRow->setValue(int(info.toRow()) + 1);
    mFirstColumn->setValue(int(info.startColumn()) + 1);
    mLastColumn->setValue(int(info.toColumn()) + 1);
    for (QSpinBox* box : {mFirstRow, mLastRow, mFirstColumn, mLastColumn})
        box->setEnabled(info.useCustomRange());
}

void prn_AccessoryViewController::store()
{
    PrintInfo& info = mPrintView->info();
    info.setFillToEndOfPage(mFill->isChecked());
    info.setUseCustomRange(mCustomRange->isChecked());
    if (info.useCustomRange()) {
        info.setStartRow(uint32_t(mFirstRow->value() - 1));
        info.setToRow(uint32_t(mLastRow->value() - 1));
        info.setStartColumn(uint32_t(mFirstColumn->value() - 1));
        info.setToColumn(uint32_t(mLastColumn->value() - 1));
    }
    load();
    emit summaryChanged();
}

QString prn_AccessoryViewController::text(const char* key, const char* fallback)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromLatin1(key),
                                   QString::fromUtf8(fallback));
}

QList<prn_AccessoryViewController::SummaryItem> prn_AccessoryViewController::localizedSummaryItems() const
{
    auto* labels = qobject_cast<mw_LabelPrintView*>(mPrintView.data());
    if (!labels)
        return {};
    PrintInfo& info = labels->info();
    const QString yes = text("summaryYes", "Yes");
    const QString no = text("summaryNo", "No");
    QList<SummaryItem> items;
    if (const auto sheet = labels->labelLayout())
        items << SummaryItem{text("summarySheet", "Sheet"), text("summarySheetValue", "%1 across, %2 down")
                                                                .arg(sheet->numberAcross())
                                                                .arg(sheet->numberDown())};
    items << SummaryItem{text("fillToEndOfPage", "Fill the sheet"), info.fillToEndOfPage() ? yes : no};
    const PrintRange rows = info.rowRange();
    const PrintRange columns = info.columnRange();
    items << SummaryItem{text("summaryLabels", "Labels"),
                         !info.useCustomRange()
                             ? text("summaryAllLabels", "The whole sheet")
                             : text("summaryChosenLabels", "Rows %1 to %2, columns %3 to %4")
                                   .arg(rows.location + 1)
                                   .arg(std::max(rows.end(), rows.location + 1))
                                   .arg(columns.location + 1)
                                   .arg(std::max(columns.end(), columns.location + 1))};
    if (labels->reachesBeyondPrintableArea())
        items << SummaryItem{text("summaryEdges", "Edges"),
                             text("summaryEdgesValue", "The sheet reaches past what this printer can print; "
                                                       "the labels keep their size and their outer edges "
                                                       "stay blank.")};
    return items;
}
QString prn_AccessoryViewController::summaryText() const
{
    QStringList lines;
    for (const SummaryItem& item : localizedSummaryItems())
        lines << item.first + QStringLiteral(": ") + item.second;
    return lines.join(u'\n');
}
