#include "editors/cal_MinimonthStyleSuiteEditor.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QVBoxLayout>

#include "editors/cal_TextStyleBox.h"
#include "model/mw_CalendarStyle.h"

namespace {

constexpr std::array<const char*, 4> kStyleKeys = {
    mw_CalendarStyle::kMinimonthStyleKey,
    mw_CalendarStyle::kMonthHeadingStyleKey,
    mw_CalendarStyle::kWeekdayHeadingStyleKey,
    mw_CalendarStyle::kDaynumberStyleKey,
};

} // namespace

cal_MinimonthStyleSuiteEditor::cal_MinimonthStyleSuiteEditor(const QVariantMap& styleSuite, QWidget* parent)
    : QDialog(parent), mInitStyleSuite(styleSuite)
{
    setWindowTitle(tr("Mini-Month Style"));
    const std::array<QString, 4> titles = {tr("Mini-Month"), tr("Month Heading"), tr("Weekday Headings"),
                                           tr("Day Numbers")};
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < mBoxes.size(); ++i) {
        mBoxes[i] = new cal_TextStyleBox(titles[i], this);
        mBoxes[i]->setStyle(mw_CalendarStyle::MutableCopyOfStyle(
            styleSuite.value(QString::fromLatin1(kStyleKeys[i])).toMap()));
        grid->addWidget(mBoxes[i], int(i / 2), int(i % 2));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &cal_MinimonthStyleSuiteEditor::onOkay);
    connect(buttons, &QDialogButtonBox::rejected, this, &cal_MinimonthStyleSuiteEditor::onCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // However the window ends (OK, Cancel, Escape), a sheet's end handler hears of it once.
    connect(this, &QDialog::finished, this, [this](int result) {
        if (mDidEnd)
            std::exchange(mDidEnd, nullptr)(result == QDialog::Accepted ? 1 : 0);
    });
}

void cal_MinimonthStyleSuiteEditor::beginSheet(std::function<void(int)> didEnd)
{
    mDidEnd = std::move(didEnd);
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    open();
}

void cal_MinimonthStyleSuiteEditor::onOkay()
{
    endSheetWithCode(1);
}

void cal_MinimonthStyleSuiteEditor::onCancel()
{
    endSheetWithCode(0);
}

void cal_MinimonthStyleSuiteEditor::endSheetWithCode(int code)
{
    done(code == 1 ? QDialog::Accepted : QDialog::Rejected);
}

QVariantMap cal_MinimonthStyleSuiteEditor::styleSuite() const
{
    QVariantMap suite;
    for (std::size_t i = 0; i < mBoxes.size(); ++i)
        suite.insert(QString::fromLatin1(kStyleKeys[i]), mBoxes[i]->style());
    return suite;
}

QVariantMap cal_MinimonthStyleSuiteEditor::minimonthTableStyle() const
{
    return mBoxes[0]->style();
}

void cal_MinimonthStyleSuiteEditor::setMinimonthTableStyle(const QVariantMap& style)
{
    mBoxes[0]->setStyle(style);
}

QVariantMap cal_MinimonthStyleSuiteEditor::monthHeadingStyle() const
{
    return mBoxes[1]->style();
}

void cal_MinimonthStyleSuiteEditor::setMonthHeadingStyle(const QVariantMap& style)
{
    mBoxes[1]->setStyle(style);
}

QVariantMap cal_MinimonthStyleSuiteEditor::weekdayHeadingStyle() const
{
    return mBoxes[2]->style();
}

void cal_MinimonthStyleSuiteEditor::setWeekdayHeadingStyle(const QVariantMap& style)
{
    mBoxes[2]->setStyle(style);
}

QVariantMap cal_MinimonthStyleSuiteEditor::daynumberStyle() const
{
    return mBoxes[3]->style();
}

void cal_MinimonthStyleSuiteEditor::setDaynumberStyle(const QVariantMap& style)
{
    mBoxes[3]->setStyle(style);
}
