#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include "model/mw_CalendarRegistry.h"

class QCalendarWidget;
class QComboBox;
class QSpinBox;

// Chooses the month and year a calendar project shows, as a window-modal sheet or an application-
// modal window; the result is the Gregorian year and month of the chosen date. The calendar below the
// month and year fields shows the whole month selected. Main thread only.
class cal_DatePickerController : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpAnchor = 2142;

    // The date starts as now.
    explicit cal_DatePickerController(QWidget* parent = nullptr);

    // Window-modal over the parent: the date of the components, or now without them; `didEnd` gets
    // 1 (OK) or 0 (Cancel).
    void beginSheetWithComponents(const std::optional<mw_DateComponents>& components,
                                  std::function<void(int)> didEnd);
    // Application-modal from today, or from the components; 1 (OK) or 0 (Cancel).
    int runModal();
    int runModalWithDateComponents(const mw_DateComponents& components);
    [[nodiscard]] bool isSheet() const { return mIsSheet; }

    void onOk();
    void onCancel();
    void onHelp();

    [[nodiscard]] QDateTime date() const { return mDate; }
    // An invalid date is ignored.
    void setDate(const QDateTime& date);
    // 0 January .. 11 December. Changing the month or the year keeps the day where the new month has
    // it and takes the month's last day otherwise.
    [[nodiscard]] int monthIndex() const;
    void setMonthIndex(int index);
    [[nodiscard]] int year() const;
    void setYear(int year);
    [[nodiscard]] QStringList monthSymbols() const;
    // The year and month of the date: the dialog's result.
    [[nodiscard]] mw_DateComponents gregorianComponents() const;

    // The days the calendar shows selected: the first and the count.
    [[nodiscard]] QDate shownMonthStart() const { return mShownStart; }
    [[nodiscard]] int shownMonthLength() const { return mShownLength; }

    // Makes the document window's month picker this dialog.
    static void installWindowService();

signals:
    void dateChanged(const QDateTime& date);

private:
    void buildWindow();
    void reflectDateChange();
    void setDateKeepingTime(QDate day);

    QComboBox* mMonth = nullptr;
    QSpinBox* mYear = nullptr;
    QCalendarWidget* mDatePicker = nullptr;
    QDateTime mDate;
    bool mIsSheet = false;
    std::function<void(int)> mDidEnd;
    QDate mShownStart;
    int mShownLength = 0;
};
