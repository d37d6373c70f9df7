/*
 * Drives the calendar dialogs without a user: the month picker and the editor for the four mini
 * month styles. The picker tests give it a date or components, change year and month through
 * setters or through its widgets, and read back the date and the shown month. Ending a dialog
 * reports 1 for OK and 0 for cancel, through a callback or as the result of a modal run. The style
 * tests run on a calendar document and check that an edited suite reaches it only on OK. Both
 * fixtures fix the locale, since month names are compared as text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QSpinBox>

#include "document/mw_Document.h"
#include "editors/CalendarCommands.h"
#include "editors/cal_DatePickerController.h"
#include "editors/cal_MinimonthStyleSuiteEditor.h"
#include "editors/cal_TextStyleBox.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelRegistry.h"
#include "model/mw_CalendarStyle.h"
#include "platform/HelpManager.h"
#include "platform/UndoManager.h"
#include "support/ModalAnswer.h"
#include "support/ScopedLocale.h"
#include "support/TestSupport.h"
#include "workspace/mw_WindowServices.h"

namespace {

// Leaves the day unset, which the picker takes to mean the whole month: 2011 and 2 show 28 days
// from 1 February.
mw_DateComponents yearMonth(int year, int month)
{
    mw_DateComponents components;
    components.year = year;
    components.month = month;
    return components;
}

void shoot(QWidget& window, const QString& name)
{
    window.show();
    // Lets pending layout and paint events run before the window is grabbed; a picture that cannot
    // be saved fails the test.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(pwtest::outputPath(QStringLiteral("editors/") + name)));
}

class DatePicker : public ::testing::Test
{
protected:
    // Comes first so that the locale is already in force when the picker is built.
    pwtest::ScopedUsEnglishLocale locale;
    QWidget window;
    // Declared after its parent window and so destroyed before it. The other way round, the window
    // would try to delete a child that is a member here.
    cal_DatePickerController picker{&window};
};

TEST_F(DatePicker, StartsAtTodayWithTheWholeMonthShown)
{
    // Neither of the two end codes, so the 0 checked below can only come from the callback.
    int ended = -1;
    picker.beginSheetWithComponents(std::nullopt, [&](int code) { ended = code; });
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(picker.isSheet());
    EXPECT_EQ(picker.windowModality(), Qt::WindowModal);
    EXPECT_EQ(picker.date().date(), today);
    EXPECT_EQ(picker.shownMonthStart(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(picker.shownMonthLength(), today.daysInMonth());
    picker.onCancel();
    EXPECT_EQ(ended, 0);
}

TEST_F(DatePicker, ComponentsOfAYearAndMonthSelectTheWholeMonth)
{
    // Passes an empty end handler, so the onOk() at the end also shows that a sheet can close
    // without one.
    picker.beginSheetWithComponents(yearMonth(2011, 2), {});
    EXPECT_EQ(picker.date().date(), QDate(2011, 2, 1));
    EXPECT_EQ(picker.shownMonthStart(), QDate(2011, 2, 1));
    EXPECT_EQ(picker.shownMonthLength(), 28);
    // Month indexes count from 0, so 1 is February, while QDate and the components count from 1.
    EXPECT_EQ(picker.monthSymbols().value(1), QStringLiteral("February"));
    EXPECT_EQ(picker.findChild<QComboBox*>()->currentText(), QStringLiteral("February"));
    EXPECT_EQ(picker.findChild<QSpinBox*>()->value(), 2011);
    shoot(picker, QStringLiteral("date-picker.png"));
    picker.onOk();
}

TEST_F(DatePicker, YearAndMonthKeepTheDayWhereTheMonthHasIt)
{
    struct Case
    {
        QDate from;
        int year;
        int monthIndex;
        QDate expected;
    };
    // A day the target month lacks becomes that month's last day: 31 January 2011 moved to index 1
    // gives 28 February. A day that fits is kept, as with 29 February from 2012 to 2016.
    const Case cases[] = {
        {QDate(2011, 3, 15), 2012, 2, QDate(2012, 3, 15)}, {QDate(2011, 3, 15), 2012, 0, QDate(2012, 1, 15)},
        {QDate(2011, 1, 31), 2011, 1, QDate(2011, 2, 28)}, // no 31 February
        {QDate(2012, 2, 29), 2013, 1, QDate(2013, 2, 28)}, // no 29 February in a common year
        {QDate(2012, 2, 29), 2016, 1, QDate(2016, 2, 29)}, {QDate(2011, 3, 31), 2011, 3, QDate(2011, 4, 30)},
    };
    for (const Case& c : cases) {
        // The odd time of day is there to show that changing year and month leaves it alone.
        picker.setDate(QDateTime(c.from, QTime(9, 30)));
        // The year goes first, so the day may already be cut at this point: 29 February 2012
        // becomes 28 February 2013 here, and setting index 1 then changes nothing.
        picker.setYear(c.year);
        picker.setMonthIndex(c.monthIndex);
        EXPECT_EQ(picker.date().date(), c.expected) << c.from.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(picker.date().time(), QTime(9, 30));
        EXPECT_EQ(picker.monthIndex(), c.monthIndex);
        EXPECT_EQ(picker.gregorianComponents(), yearMonth(c.expected.year(), c.expected.month()));
        EXPECT_EQ(picker.shownMonthLength(), c.expected.daysInMonth());
    }
}

TEST_F(DatePicker, FieldsAndDateFollowEachOther)
{
    picker.setDate(QDateTime(QDate(2011, 3, 15), QTime()));
    // Edits the widgets themselves, so the date follows only if their change signals are
    // connected. The second half of the test goes the other way, from date to widgets.
    picker.findChild<QSpinBox*>()->setValue(2012);
    picker.findChild<QComboBox*>()->setCurrentIndex(0);
    EXPECT_EQ(picker.date().date(), QDate(2012, 1, 15));
    picker.setDate(QDateTime(QDate(2020, 7, 4), QTime()));
    EXPECT_EQ(picker.findChild<QComboBox*>()->currentIndex(), 6);
    EXPECT_EQ(picker.findChild<QSpinBox*>()->value(), 2020);
    EXPECT_EQ(picker.shownMonthStart(), QDate(2020, 7, 1));
}

TEST_F(DatePicker, ModalRunAnswersOneForOkAndZeroForCancel)
{
    {
        // Must exist before the modal run starts, because that call does not return until the
        // dialog has ended.
        pwtest::ModalAnswer<cal_DatePickerController> answer([](cal_DatePickerController& dialog) {
            // Index 10 is November, which the components below report as month 11.
            dialog.setMonthIndex(10);
            dialog.onOk();
        });
        EXPECT_EQ(picker.runModalWithDateComponents(yearMonth(2024, 2)), 1);
        EXPECT_FALSE(picker.isSheet());
        EXPECT_EQ(picker.gregorianComponents(), yearMonth(2024, 11));
    }
    {
        pwtest::ModalAnswer<cal_DatePickerController> answer([](cal_DatePickerController& dialog) {
            // Sends a real key press instead of calling onCancel(), so the dialog's own key
            // handling is covered.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &escape);
        });
        EXPECT_EQ(picker.runModal(), 0);
        // Without components the run starts from today again, not from the November chosen in the
        // run before.
        EXPECT_EQ(picker.date().date(), QDate::currentDate());
    }
}

TEST_F(DatePicker, HelpOpensItsAnchor)
{
    QStringList anchors;
    // Takes the place of the help viewer, so that the anchor ends up in the list and no viewer
    // opens.
    const pf::ServiceOverride<pf::HelpManager::Viewer> help(
        [&](const QString& anchor) { anchors << anchor; });
    picker.onHelp();
    EXPECT_EQ(anchors, QStringList{QStringLiteral("2142")});
}

TEST_F(DatePicker, IsTheWindowsMonthPicker)
{
    window.show();
    std::vector<std::pair<int, QDate>> answers;
    // The call returns while the picker is still open and the answer comes later through the
    // callback, so the test fetches the dialog from the application.
    pf::service<mw_WindowServices::PickCalendarDate>()(
        &window, QDate(2011, 2, 20), [&](int code, const QDate& date) { answers.emplace_back(code, date); });
    auto* shown = qobject_cast<cal_DatePickerController*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    // The day passed in is dropped: 20 February opens as the first of that month.
    EXPECT_EQ(shown->date().date(), QDate(2011, 2, 1));
    shown->setYear(2013);
    shown->onOk();
    EXPECT_EQ(answers, (std::vector<std::pair<int, QDate>>{{1, QDate(2013, 2, 1)}}));
}

// A calendar document with the bundle's default styles.
class MiniMonthStyle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.setMwModel(
            std::make_unique<dm_MWModelCalendar>(
                dm_MWModelRegistry::ConstructModelSpecForType(dm_MWModelRegistry::FourCharCode("MWCL")), 1,
                QString()),
            QString());
        // Cleared so that canUndo() after a cancelled edit speaks for the dialog alone and not for
        // the preparation.
        document.undoManager()->removeAllActions();
    }
    // Asks the document anew on each call, so a comparison with an earlier result shows whether
    // the stored suite changed.
    QVariantMap suite() const
    {
        return document.calendarStyleSuiteForElementType(
            QLatin1StringView(dm_MWModelCalendar::kElementMiniMonthCell));
    }

    pwtest::ScopedUsEnglishLocale locale;
    mw_Document document;
};

TEST_F(MiniMonthStyle, EditorHandsBackTheFourStylesWithTheEdits)
{
    const QVariantMap original = suite();
    ASSERT_EQ(original.size(), 4);
    cal_MinimonthStyleSuiteEditor editor(original);
    EXPECT_EQ(editor.styleSuite(), original) << "nothing edited, nothing changed";

    // Box 3 edits the day number style and box 1 the month heading style; box 2, used in the next
    // test, edits the weekday heading.
    editor.styleBox(3)->findChild<QDoubleSpinBox*>()->setValue(11.5);
    editor.styleBox(1)->setTextColor(QColor(255, 0, 0));
    const QVariantMap edited = editor.styleSuite();
    const QVariantMap days = edited.value(QString::fromLatin1(mw_CalendarStyle::kDaynumberStyleKey)).toMap();
    EXPECT_DOUBLE_EQ(days.value(QString::fromLatin1(mw_CalendarStyle::kFontSizeKey)).toDouble(), 11.5);
    // Colours are stored as a map of components from 0 to 1, so a red of 255 comes back as 1.0.
    EXPECT_EQ(edited.value(QString::fromLatin1(mw_CalendarStyle::kMonthHeadingStyleKey))
                  .toMap()
                  .value(QString::fromLatin1(mw_CalendarStyle::kTextForegroundColorKey))
                  .toMap()
                  .value(QStringLiteral("red"))
                  .toDouble(),
              1.0);
    EXPECT_EQ(edited.value(QString::fromLatin1(mw_CalendarStyle::kMinimonthStyleKey)),
              original.value(QString::fromLatin1(mw_CalendarStyle::kMinimonthStyleKey)));
    EXPECT_EQ(days.value(QString::fromLatin1(mw_CalendarStyle::kFontNameKey)),
              original.value(QString::fromLatin1(mw_CalendarStyle::kDaynumberStyleKey))
                  .toMap()
                  .value(QString::fromLatin1(mw_CalendarStyle::kFontNameKey)))
        << "fields not touched keep their values";
    shoot(editor, QStringLiteral("minimonth-style-editor.png"));
}

TEST_F(MiniMonthStyle, DocumentKeepsTheSuiteOnOkOnlyAsOneUndoStep)
{
    const QVariantMap original = suite();
    // Cancel runs first, while the stack is still empty, so any step or changed value it left
    // behind would show before OK is tried.
    for (const bool ok : {false, true}) {
        CalendarCommands::editMinimonthStyleSuite(document);
        auto* editor = qobject_cast<cal_MinimonthStyleSuiteEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->styleBox(2)->findChild<QDoubleSpinBox*>()->setValue(20);
        ok ? editor->onOkay() : editor->onCancel();
        // Lets events queued by the closing dialog run before the group ends and the next editor
        // is opened.
        QCoreApplication::processEvents();
        document.undoManager()->closeEventGroup();
        if (!ok) {
            EXPECT_EQ(suite(), original) << "cancelled";
            EXPECT_FALSE(document.undoManager()->canUndo());
        }
    }
    EXPECT_DOUBLE_EQ(suite()
                         .value(QString::fromLatin1(mw_CalendarStyle::kWeekdayHeadingStyleKey))
                         .toMap()
                         .value(QString::fromLatin1(mw_CalendarStyle::kFontSizeKey))
                         .toDouble(),
                     20.0);
    EXPECT_EQ(document.undoManager()->undoActionName(), QStringLiteral("Calendar Style"));
}

} // namespace
