#include "editors/cal_DatePickerController.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "foundation/CReportError.h"
#include "platform/HelpManager.h"
#include "workspace/mw_WindowServices.h"

namespace {

// The day in the month of the year, the day moved back to the month's last where it has fewer.
QDate clampedDate(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    return first.addDays(std::min(day, first.daysInMonth()) - 1);
}

mw_CalendarRegistry& registry()
{
    return *mw_CalendarRegistry::sharedInstance();
}

} // namespace

cal_DatePickerController::cal_DatePickerController(QWidget* parent)
    : QDialog(parent), mDate(QDateTime::currentDateTime())
{
    buildWindow();
    reflectDateChange();
}

void cal_DatePickerController::buildWindow()
{
    setWindowTitle(tr("Calendar Date"));
    mMonth = new QComboBox(this);
    mMonth->addItems(monthSymbols());
    mYear = new QSpinBox(this);
    mYear->setRange(1, 9999);
    mYear->setGroupSeparatorShown(false);
    mDatePicker = new QCalendarWidget(this);
    mDatePicker->setNavigationBarVisible(false);
    mDatePicker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    mDatePicker->setGridVisible(true);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Month:"), mMonth);
    fields->addRow(tr("Year:"), mYear);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &cal_DatePickerController::onOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &cal_DatePickerController::onCancel);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &cal_DatePickerController::onHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(mDatePicker);
    layout->addWidget(buttons);

    connect(mMonth, &QComboBox::currentIndexChanged, this, &cal_DatePickerController::setMonthIndex);
    connect(mYear, &QSpinBox::valueChanged, this, &cal_DatePickerController::setYear);
    connect(mDatePicker, &QCalendarWidget::clicked, this, &cal_DatePickerController::setDateKeepingTime);
    // However the window ends (OK, Cancel, Escape), a sheet's end handler hears of it once.
    connect(this, &QDialog::finished, this, [this](int result) {
        if (mIsSheet && mDidEnd)
            std::exchange(mDidEnd, nullptr)(result == QDialog::Accepted ? 1 : 0);
    });
}

void cal_DatePickerController::beginSheetWithComponents(const std::optional<mw_DateComponents>& components,
                                                        std::function<void(int)> didEnd)
{
    mIsSheet = true;
    mDidEnd = std::move(didEnd);
    setDate(components ? registry().dateFromComponents(*components) : QDateTime::currentDateTime());
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    open();
}

int cal_DatePickerController::runModal()
{
    const QDate today = QDate::currentDate();
    mw_DateComponents components;
    components.year = today.year();
    components.month = today.month();
    components.day = today.day();
    return runModalWithDateComponents(components);
}

int cal_DatePickerController::runModalWithDateComponents(const mw_DateComponents& components)
{
    mIsSheet = false;
    mDidEnd = nullptr;
    setDate(registry().dateFromComponents(components));
    setWindowModality(Qt::ApplicationModal);
    return exec() == QDialog::Accepted ? 1 : 0;
}

void cal_DatePickerController::onOk()
{
    done(QDialog::Accepted);
}

void cal_DatePickerController::onCancel()
{
    done(QDialog::Rejected);
}

void cal_DatePickerController::onHelp()
{
    if (!pf::HelpManager::openHelpAnchor(QString::number(kHelpAnchor)))
        CReportError::ReportError(__FILE__, __LINE__);
}

void cal_DatePickerController::setDate(const QDateTime& date)
{
    if (!date.isValid()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mDate = date;
    reflectDateChange();
    emit dateChanged(mDate);
}

void cal_DatePickerController::setDateKeepingTime(QDate day)
{
    if (day.isValid() && day != mDate.date())
        setDate(QDateTime(day, mDate.time()));
}

int cal_DatePickerController::monthIndex() const
{
    return mDate.date().month() - 1;
}

void cal_DatePickerController::setMonthIndex(int index)
{
    if (index < 0 || index > 11 || index == monthIndex())
        return;
    const QDate day = mDate.date();
    setDateKeepingTime(clampedDate(day.year(), index + 1, day.day()));
}

int cal_DatePickerController::year() const
{
    return mDate.date().year();
}

void cal_DatePickerController::setYear(int year)
{
    if (year == this->year())
        return;
    const QDate day = mDate.date();
    setDateKeepingTime(clampedDate(year, day.month(), day.day()));
}

QStringList cal_DatePickerController::monthSymbols() const
{
    return registry().monthSymbols();
}

mw_DateComponents cal_DatePickerController::gregorianComponents() const
{
    return registry().components(mw_DateComponents::kYearUnit | mw_DateComponents::kMonthUnit, mDate);
}

void cal_DatePickerController::reflectDateChange()
{
    const QDate day = mDate.date();
    const QSignalBlocker monthBlocker(mMonth);
    const QSignalBlocker yearBlocker(mYear);
    mMonth->setCurrentIndex(day.month() - 1);
    mYear->setValue(day.year());

    // The whole month shows selected.
    const QSignalBlocker pickerBlocker(mDatePicker);
    mDatePicker->setDateTextFormat(QDate(), QTextCharFormat());
    mShownStart = QDate(day.year(), day.month(), 1);
    mShownLength = day.daysInMonth();
    QTextCharFormat selected;
    selected.setBackground(palette().highlight());
    selected.setForeground(palette().highlightedText());
    for (int i = 0; i < mShownLength; ++i)
        mDatePicker->setDateTextFormat(mShownStart.addDays(i), selected);
    mDatePicker->setCurrentPage(day.year(), day.month());
    mDatePicker->setSelectedDate(day);
}

void cal_DatePickerController::installWindowService()
{
    pf::Service<mw_WindowServices::PickCalendarDate>::install(
        [](QWidget* window, const QDate& from, std::function<void(int, const QDate&)> done) {
            std::optional<mw_DateComponents> components;
            if (from.isValid()) {
                components.emplace();
                components->year = from.year();
                components->month = from.month();
            }
            auto* picker = new cal_DatePickerController(window);
            picker->setAttribute(Qt::WA_DeleteOnClose);
            QPointer<cal_DatePickerController> guard(picker);
            picker->beginSheetWithComponents(components, [guard, done = std::move(done)](int code) {
                if (!guard) {
                    done(0, {});
                    return;
                }
                const mw_DateComponents chosen = guard->gregorianComponents();
                done(code, QDate(chosen.year, chosen.month, 1));
            });
        });
}
