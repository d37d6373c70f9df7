#pragma once

#include <array>
#include <functional>

#include <QDialog>
#include <QVariantMap>

class cal_TextStyleBox;

// Edits the style suite of a calendar's mini-months: the table's style and those of its month
// heading, weekday headings and day numbers. It works on copies, so a cancelled edit changes nothing.
// Main thread only.
class cal_MinimonthStyleSuiteEditor : public QDialog
{
    Q_OBJECT

public:
    explicit cal_MinimonthStyleSuiteEditor(const QVariantMap& styleSuite, QWidget* parent = nullptr);

    // Window-modal over the parent; `didEnd` gets 1 (OK) or 0 (Cancel).
    void beginSheet(std::function<void(int)> didEnd);
    void onOkay();
    void onCancel();

    // The four current styles under their keys.
    [[nodiscard]] QVariantMap styleSuite() const;

    [[nodiscard]] QVariantMap minimonthTableStyle() const;
    void setMinimonthTableStyle(const QVariantMap& style);
    [[nodiscard]] QVariantMap monthHeadingStyle() const;
    void setMonthHeadingStyle(const QVariantMap& style);
    [[nodiscard]] QVariantMap weekdayHeadingStyle() const;
    void setWeekdayHeadingStyle(const QVariantMap& style);
    [[nodiscard]] QVariantMap daynumberStyle() const;
    void setDaynumberStyle(const QVariantMap& style);

    [[nodiscard]] cal_TextStyleBox* styleBox(int index) const { return mBoxes.at(std::size_t(index)); }

private:
    void endSheetWithCode(int code);

    QVariantMap mInitStyleSuite;
    // Table, month heading, weekday heading, day numbers.
    std::array<cal_TextStyleBox*, 4> mBoxes{};
    std::function<void(int)> mDidEnd;
};
