/*
 * Runs the page view commands by their ids through perform() and checks what they leave in the
 * window, the document and the undo history. The first fixture works on a plain project window;
 * CalendarCommandTest swaps a two-month calendar model under a new window and answers the date
 * picker itself. Anything that would leave the program, such as opening an address, goes through a
 * service the test overrides, so the window code runs unchanged. Buttons and menu items take their
 * state from validation, so tests validate before reading it. The last test opens the real month
 * picker dialog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>

#include "document/DocumentTestSupport.h"
#include "document/mw_SiteBodyText.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelRegistry.h"
#include "support/ScopedLocale.h"
#include "support/TestSupport.h"
#include "workspace/CommandTestSupport.h"
#include "workspace/mw_ToolbarController.h"

namespace {

using PageViewTest = wstest::CommandTest;

TEST_F(PageViewTest, ZoomCommandsDoubleAndHalveWithinBounds)
{
    // Doubling 1200 gives 2400, which stops at the upper bound of 1600; halving 1 would give 0.5
    // and stays at 1.
    const struct
    {
        const char* id;
        double from;
        double to;
    } cases[] = {
        {"zoomIn:", 100, 200},
        {"zoomIn:", 1200, 1600},
        {"zoomOut:", 100, 50},
        {"zoomOut:", 1, 1},
    };
    for (const auto& c : cases) {
        window->setZoom(c.from);
        ASSERT_TRUE(perform(c.id)) << "always enabled";
        EXPECT_EQ(window->zoom(), c.to) << c.id << " from " << c.from;
    }
    // From zoom to fit the step starts at the fitted value and ends the fit mode. The fifth
    // character of the id tells the two commands apart: 'I' in zoomIn:, 'O' in zoomOut:.
    for (const char* id : {"zoomIn:", "zoomOut:"}) {
        window->setZoomToFit(true);
        const double fitted = window->zoom();
        ASSERT_TRUE(perform(id));
        EXPECT_FALSE(window->zoomToFit()) << id;
        EXPECT_DOUBLE_EQ(window->zoom(), id[4] == 'I' ? fitted * 2 : fitted / 2) << id;
    }
    // Performed twice because a toggle would pass after one call and be off again after two.
    ASSERT_TRUE(perform("zoomToFit:"));
    ASSERT_TRUE(perform("zoomToFit:"));
    EXPECT_TRUE(window->zoomToFit()) << "zoom to fit turns it on, never off";
}

TEST_F(PageViewTest, ToggleRulersRecordsItsUse)
{
    ASSERT_TRUE(perform("toggleRulers:"));
    EXPECT_TRUE(window->rulersVisible());
    EXPECT_EQ(window->validate(QStringLiteral("toggleRulers:")).title, QStringLiteral("Hide Rulers"));
    ASSERT_TRUE(perform("toggleRulers:"));
    EXPECT_FALSE(window->rulersVisible());
    // Showing and hiding record the same event, so two uses give two equal entries.
    EXPECT_EQ(services.events, (std::vector<wstest::UsageEvent>{{11, 74, {}}, {11, 74, {}}}));
}

TEST_F(PageViewTest, BlankPagesComeAndGoAsStepsThatRestoreThePage)
{
    // The selection on the first page is part of what the undo steps must bring back, so it is
    // made before the page changes.
    select("B");
    ASSERT_TRUE(perform("addBlankPanel:"));
    ASSERT_EQ(document->panels().size(), 3u);
    EXPECT_TRUE(document->panels()[2]->removable());
    EXPECT_EQ(window->navigationIndex(), 2u) << "the new page shows";
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Add Blank Panel"));

    ASSERT_TRUE(perform("removeBlankPanel:"));
    EXPECT_EQ(document->panels().size(), 2u);
    EXPECT_EQ(window->navigationIndex(), 1u);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Remove Blank Panel"));
    // Undo runs backwards through both steps: the removed page returns and shows at index 2, then
    // the added page goes and the window is back on index 0 with B selected.
    undo().undo();
    EXPECT_EQ(document->panels().size(), 3u);
    EXPECT_EQ(window->navigationIndex(), 2u);
    undo().undo();
    EXPECT_EQ(document->panels().size(), 2u);
    EXPECT_EQ(window->navigationIndex(), 0u);
    EXPECT_EQ(selected(), "B");

    // The project's own pages stay; the step is registered all the same.
    wstest::forgetUndo(*document);
    ASSERT_TRUE(perform("removeBlankPanel:"));
    EXPECT_EQ(document->panels().size(), 2u);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Remove Blank Panel"));
}

// A folded card's pages are the faces of its sheet: no page is offered that would not print or save.
TEST(PageViewCommands, AFoldedCardTakesNoBlankPage)
{
    auto card = doctest::sampleDocument(4, 1, doctest::kGreeting);
    ASSERT_FALSE(card->canAddPanels());
    auto window = wstest::showWindow(*card);
    EXPECT_FALSE(window->validate(QStringLiteral("addBlankPanel:")).enabled);
    EXPECT_FALSE(window->tryToPerform(QStringLiteral("addBlankPanel:")));
    // Called directly, the method skips the validation that refused the command above, so it has
    // to refuse by itself.
    window->addBlankPanel();
    EXPECT_EQ(card->panels().size(), 4u);

    auto sign = doctest::sampleDocument(1, 1, doctest::kSign);
    EXPECT_TRUE(sign->canAddPanels());
}

TEST_F(PageViewTest, EditSelectionAsksTheChainToEditTheOneSelectedSite)
{
    // A link after the window stands in for the in-place editors.
    struct Editors : pf::Responder
    {
        // Counts how often the command reaches this link of the responder chain.
        int edits = 0;
    } editors;
    editors.addAction(QStringLiteral("editSelectedSite:"), [&](const QVariant&) { ++editors.edits; });
    // The window's own dispatch to the editors steps aside for the stand-in.
    window->pf::Responder::removeAction(QStringLiteral("editSelectedSite:"));
    window->setNextResponder(&editors);
    // Two selected sites must not reach the editors; the single site B below must, exactly once.
    select("AB");
    perform("editSelection:");
    EXPECT_EQ(editors.edits, 0);
    select("B");
    perform("editSelection:");
    EXPECT_EQ(editors.edits, 1);
    window->setNextResponder(nullptr);
}

// The toolbar's brand button, clicked: greyed out without a web address to open.
TEST_F(PageViewTest, TheBrandButtonOpensTheConfiguredSiteAndIsGreyedWithoutOne)
{
    // Collects across the whole test: the single entry expected at the end also shows that no
    // earlier click got through.
    QList<QUrl> opened;
    services.override<mw_WindowServices::OpenUrl>([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // A window whose toolbar holds the brand.
    const QStringList items{QStringLiteral("toolbaritem_mrblogo")};
    {
        // The override lasts for this block, so the window has to be rebuilt inside it to get a
        // toolbar with the brand item.
        const pf::ServiceOverride<mw_ToolbarController::DefinitionsProvider> configured([items] {
            return QVariantMap{
                {QString::fromLatin1(mw_ToolbarController::kToolbarDefaultItemIdentifiersKey), items},
                {QString::fromLatin1(mw_ToolbarController::kToolbarAllowedItemIdentifiersKey), items}};
        });
        rebuild();
    }
    auto* brand = window->findChild<QToolButton*>(QStringLiteral("toolbaritem_mrblogo"));
    ASSERT_NE(brand, nullptr);
    // A host name without a scheme, a script and a local file are refused alike. The https address
    // further down is what enables the button.
    for (const char* site : {"", "plumewick.example", "javascript:alert(1)", "file:///etc/passwd"}) {
        services.override<mw_WindowServices::BrandWebSite>([site] { return QString::fromLatin1(site); });
        // The button keeps its old state until validation reads the newly configured site.
        window->validator().validateNow();
        EXPECT_FALSE(brand->isEnabled()) << site;
        QTest::mouseClick(brand, Qt::LeftButton);
        EXPECT_TRUE(opened.isEmpty()) << site;
    }
    services.override<mw_WindowServices::BrandWebSite>(
        [] { return QStringLiteral("https://plumewick.example/"); });
    window->validator().validateNow();
    EXPECT_TRUE(brand->isEnabled());
    QTest::mouseClick(brand, Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://plumewick.example/"))});
}

// A calendar whose page holds the day cells of a month and two month headings.
class CalendarCommandTest : public wstest::CommandTest
{
protected:
    using Calendar = dm_MWModelCalendar;

    // The base fixture's window goes before the model is swapped; a new one is built once the
    // calendar has its cells and date.
    void SetUp() override
    {
        wstest::CommandTest::SetUp();
        window.reset();
        auto model = std::make_unique<Calendar>(
            dm_MWModelRegistry::ConstructModelSpecForType(dm_MWModelRegistry::FourCharCode("MWCL")), 2,
            QString());
        SPanel::SiteList& sites = model->GetPanel()->GetSiteList();
        // Sites 0 to 41 are day cells indexed 0 to 41, six weeks of seven days. Sites 42 and 43
        // are month headings, both with index 0. Tests pick cells by these positions.
        for (int i = 0; i < 44; ++i) {
            HORef<SSite> cell(new SSiteBodyText());
            cell->SetExPropertyWithOptions(QLatin1StringView(Calendar::kElementTypeKey),
                                           QLatin1StringView(i < 42 ? Calendar::kElementDayNumberCell
                                                                    : Calendar::kElementMonthHeadingCell),
                                           1);
            cell->SetExPropertyWithOptions(QLatin1StringView(Calendar::kElementIndexKey), i < 42 ? i : 0, 1);
            sites.push_back(cell);
        }
        document->setMwModel(std::move(model), QString());
        document->setCalendarDate(QDate(2024, 2, 10));
        // Filling the calendar must not count as a step, since the tests below compare exact undo
        // counts.
        wstest::forgetUndo(*document);
        window = std::make_unique<mw_WindowController>(*document, nullptr);
        addWindowCommands(*window, workspaceCommands());
        // The fixture's unique_ptr owns the window; deleting itself on close would free it twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // Stands in for the dialog and answers at once, inside the command, so a test can check
        // the result right after perform().
        services.override<mw_WindowServices::PickCalendarDate>(
            [this](QWidget*, const QDate& from, std::function<void(int, const QDate&)> done) {
                shownFrom = from;
                done(answer, chosen);
            });
    }

    pwtest::ScopedUsEnglishLocale locale;
    QDate shownFrom;
    // The code handed back by the picker: 1 accepts the chosen date, 0 cancels.
    int answer = 1;
    QDate chosen{2025, 7, 1};
};

TEST_F(CalendarCommandTest, ADateChangeIsTheOnlyStepLeftToUndo)
{
    // An earlier edit.
    undo().registerUndo(this, [] {});
    undo().setActionName(QStringLiteral("Edit Text"));
    // Closing the group makes the edit a finished step of its own, apart from the date change that
    // follows.
    undo().closeEventGroup();
    ASSERT_TRUE(undo().canUndo());

    answer = 0;
    ASSERT_TRUE(perform("changeCalendarDate:"));
    EXPECT_EQ(shownFrom.month(), 2) << "the picker starts at the calendar's month";
    EXPECT_EQ(document->calendarDate().month(), 2);
    EXPECT_EQ(undo().undoCount(), 1) << "cancelling keeps the history";

    answer = 1;
    ASSERT_TRUE(perform("changeCalendarDate:"));
    EXPECT_EQ(document->calendarDate(), QDate(2025, 7, 1));
    // The count is still 1 but the name is now the date change's: the earlier text edit was
    // dropped, not joined by a second step.
    EXPECT_EQ(undo().undoCount(), 1);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Change Calendar Date"));
    undo().undo();
    EXPECT_EQ(document->calendarDate().month(), 2);
    EXPECT_TRUE(undo().canRedo());
    undo().redo();
    EXPECT_EQ(document->calendarDate(), QDate(2025, 7, 1));
}

// Uses the same picker answer as the test above, but the command leaves no step, so a new calendar
// cannot be taken back to a state without its chosen date.
TEST_F(CalendarCommandTest, TheFirstDateOfANewCalendarCannotBeUndone)
{
    ASSERT_TRUE(perform("changeCalendarDateForNewUntitled:"));
    EXPECT_EQ(document->calendarDate(), QDate(2025, 7, 1));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(CalendarCommandTest, CalendarFormatStylesEveryCellOfTheType)
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QVariantMap attributes{
        {QStringLiteral("calendarElementType"), QString::fromLatin1(Calendar::kElementMonthHeadingCell)},
        {QStringLiteral("calendarElementAttributes"), QVariant::fromValue(bold)}};
    ASSERT_TRUE(perform("applyCalendarElementAttributes:", attributes));
    // The cast is unchecked and relies on SetUp having filled the page with body text sites alone.
    // Index 42 is the first month heading, index 0 the first day cell.
    const auto heading = std::static_pointer_cast<mw_SiteBodyText>(panel().sites()[42]);
    const auto day = std::static_pointer_cast<mw_SiteBodyText>(panel().sites()[0]);
    EXPECT_EQ(heading->calendarElementAttributes().fontWeight(), QFont::Bold);
    EXPECT_NE(day->calendarElementAttributes().fontWeight(), QFont::Bold);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Calendar Format"));

    // Clears the step of the first call, so canUndo() below speaks for the second call alone.
    wstest::forgetUndo(*document);
    attributes.remove(QStringLiteral("calendarElementAttributes"));
    perform("applyCalendarElementAttributes:", attributes);
    EXPECT_FALSE(undo().canUndo()) << "without attributes nothing changes";
}

TEST_F(CalendarCommandTest, OnlyCalendarsOfferADateChange)
{
    EXPECT_TRUE(window->validate(QStringLiteral("changeCalendarDate:")).enabled);
    // After rebuild() the command is no longer offered, so tests that need the calendar must keep
    // the window made by SetUp.
    rebuild();
    EXPECT_FALSE(window->validate(QStringLiteral("changeCalendarDate:")).enabled);
}

} // namespace

namespace {

TEST(MonthPickerTest, AnswersTheFirstDayOfTheChosenMonth)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    std::vector<std::pair<int, QDate>> answers;
    // Asks the real service and returns while the dialog is still open; the answer arrives later,
    // when the dialog is accepted or rejected.
    const auto pick = [&] {
        pf::service<mw_WindowServices::PickCalendarDate>()(
            &window, QDate(2024, 2, 10),
            [&](int code, const QDate& date) { answers.emplace_back(code, date); });
        return window.findChild<QDialog*>();
    };
    QDialog* dialog = pick();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    // The month list counts from zero, so index 10 is November. With the year 2026 the answer
    // becomes 1 November 2026.
    dialog->findChild<QComboBox*>()->setCurrentIndex(10);
    dialog->findChild<QSpinBox*>()->setValue(2026);
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        dialog->grab().toImage().save(pwtest::outputPath(QStringLiteral("workspace/month-picker.png"))));
    dialog->accept();
    // Lets the first dialog finish before the next one opens, as findChild() returns whichever
    // dialog it meets first.
    QCoreApplication::processEvents();
    dialog = pick();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    // Rejecting still answers, with code 0 and the starting month's first day: 10 February 2024
    // comes back as 1 February.
    EXPECT_EQ(answers, (std::vector<std::pair<int, QDate>>{{1, QDate(2026, 11, 1)}, {0, QDate(2024, 2, 1)}}));
}

} // namespace
