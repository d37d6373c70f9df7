/*
 * Checks how a document edits a calendar project: setting the date renumbers the day cells, style
 * changes can be undone, and a cell's text attributes change without its text. The fixture fills
 * the first page of a calendar model with 42 marked cells, hands the model to a document, sets
 * February 2024 and then empties the undo history. The tests read the cells back through the
 * document's sites, which must stay in step with the model beneath them. The last test uses a
 * project that is no calendar and expects errors in the log and no change.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "support/ScopedLocale.h"
#include "DocumentTestSupport.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBodyText.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/dm_MWModelCalendar.h"
#include "platform/UndoManager.h"
#include "platform/UndoRegistrationDisabled.h"

namespace {

using Calendar = dm_MWModelCalendar;

// A calendar whose page holds the 42 day cells of a month.
class CalendarDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cells go in before the document takes the model over, so its sites are built from a
        // full page.
        auto model = std::make_unique<Calendar>(
            dm_MWModelRegistry::ConstructModelSpecForType(dm_MWModelRegistry::FourCharCode("MWCL")), 2,
            QString());
        SPanel::SiteList& sites = model->GetPanel()->GetSiteList();
        for (int i = 0; i < 42; ++i) {
            // The element type marks the site as a day cell and the index, 0 to 41, gives its
            // place in the grid.
            HORef<SSite> cell(new SSiteBodyText());
            cell->SetExPropertyWithOptions(QLatin1StringView(Calendar::kElementTypeKey),
                                           QLatin1StringView(Calendar::kElementDayNumberCell), 1);
            cell->SetExPropertyWithOptions(QLatin1StringView(Calendar::kElementIndexKey), i, 1);
            sites.push_back(cell);
        }
        document->setMwModel(std::move(model), QString());
        document->setCalendarDate(QDate(2024, 2, 10));
        // The date change registers undo actions; its group is closed and the history emptied so
        // that tests see just their own steps.
        undo().closeEventGroup();
        undo().removeAllActions();
    }
    pf::UndoManager& undo() { return *document->undoManager(); }
    QString day(int index) const
    {
        // The unchecked cast relies on SetUp having put nothing but body text sites on the page;
        // index must be 0 to 41.
        return std::static_pointer_cast<mw_SiteBodyText>(document->panels()[0]->sites()[size_t(index)])
            ->text();
    }
    // The first day of February 2024 is a Thursday; which cell shows it depends on the week's start.
    int firstCell() const
    {
        // Compares the whole text, so "10" or "21" is no match; -1 means that no cell shows the
        // first.
        for (int i = 0; i < 42; ++i)
            if (day(i) == QStringLiteral("1"))
                return i;
        return -1;
    }

    // Declared before the document, so the locale is in force while the document is built and is
    // restored after it is destroyed.
    pwtest::ScopedUsEnglishLocale locale;
    std::unique_ptr<mw_Document> document = std::make_unique<mw_Document>();
};

TEST_F(CalendarDocument, DateRewritesTheCellsAndTheSitesFollow)
{
    EXPECT_EQ(document->calendarDate(), QDate(2024, 2, 10));
    const int february = firstCell();
    ASSERT_GE(february, 0);
    // The cell 28 places after the first holds day 1 + 28 = 29.
    EXPECT_EQ(day(february + 28), QStringLiteral("29")) << "a leap February";
    int resets = 0;
    QObject::connect(document->panels()[0].get(), &mw_Panel::sitesReset, [&] { ++resets; });
    document->setCalendarDate(QDate(2024, 3, 5));
    // February 2024 has 29 days, four weeks and one day, so March starts one weekday later, on a
    // Friday.
    EXPECT_NE(firstCell(), february) << "March begins on another weekday";
    EXPECT_EQ(resets, 1) << "observers of the site list redraw";
    // The document's copy of each placement must equal the one in the model after the reset.
    for (const auto& site : document->panels()[0]->sites())
        EXPECT_EQ(site->placement()->placement(), site->siteRef()->GetSiteStruct().placement);
}

TEST_F(CalendarDocument, StyleChangesAreUndoneWithTheDateKept)
{
    const QVariantMap before = document->calendarStyleSuite();
    QVariantMap mini =
        document->calendarStyleSuiteForElementType(QLatin1StringView(Calendar::kElementMiniMonthCell));
    ASSERT_FALSE(mini.isEmpty());
    // An added key with a known value, which makes the change easy to find and sure to differ from
    // the earlier suite.
    mini.insert(QStringLiteral("marker"), 7);

    document->setCalendarStyleSuite(mini, QLatin1StringView(Calendar::kElementMiniMonthCell));
    EXPECT_EQ(document->calendarStyleSuiteForElementType(QLatin1StringView(Calendar::kElementMiniMonthCell))
                  .value(QStringLiteral("marker")),
              7);
    // Closing the group completes the step, so that undo takes back this change as a whole.
    undo().closeEventGroup();
    undo().undo();
    EXPECT_EQ(document->calendarStyleSuite(), before);
    EXPECT_EQ(document->calendarDate(), QDate(2024, 2, 10));

    {
        // Registration is off for the length of this block and comes back at its closing brace.
        const pf::UndoRegistrationDisabled quiet(&undo());
        document->setCalendarStyleSuite(QVariantMap{});
    }
    undo().closeEventGroup();
    EXPECT_FALSE(undo().canUndo()) << "registration off: nothing registered";
}

TEST_F(CalendarDocument, CellAttributesAreOneEditTextStep)
{
    // With the first in the top row, at cell 0 to 6, cell 20 shows a day from 21 down to 15, so it
    // belongs to the month.
    const auto cell = std::static_pointer_cast<mw_SiteBodyText>(document->panels()[0]->sites()[20]);
    QTextCharFormat bold = cell->calendarElementAttributes();
    bold.setFontWeight(QFont::Bold);
    const QString text = cell->text();
    cell->setCalendarElementAttributes(bold);
    EXPECT_EQ(cell->calendarElementAttributes().fontWeight(), QFont::Bold);
    EXPECT_EQ(cell->text(), text);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Edit Text"));

    ErrorLogCapture log;
    // Built from plain parameters with no element type or index, so the attributes have no
    // calendar cell to go to and one error is logged.
    const auto plain = std::dynamic_pointer_cast<mw_SiteBodyText>(mw_Site::siteWithParameters(
        {mw_Site::kBodyText, 0, mw_Placement::create(), {{QStringLiteral("text"), QStringLiteral("x")}}}));
    plain->setCalendarElementAttributes(bold);
    EXPECT_EQ(log.take(), 1u) << "no calendar element";
}

TEST(DocumentCalendar, OtherProjectsReportAndStayAsTheyAre)
{
    ErrorLogCapture log;
    auto document = doctest::sampleDocument(1, 1);
    const QByteArray before = doctest::bytes(*document);
    EXPECT_FALSE(document->calendarDate().isValid());
    document->setCalendarDate(QDate(2024, 1, 1));
    document->setCalendarStyleSuite(QVariantMap{{QStringLiteral("x"), 1}});
    EXPECT_TRUE(document->calendarStyleSuite().isEmpty());
    // Two reads and two writes: calendarDate, setCalendarDate, setCalendarStyleSuite and
    // calendarStyleSuite.
    EXPECT_EQ(log.take(), 4u) << "one failure each";
    EXPECT_EQ(doctest::bytes(*document), before);
    // The group is closed first, so an action registered by mistake would show up in canUndo.
    document->undoManager()->closeEventGroup();
    EXPECT_FALSE(document->undoManager()->canUndo());
}

} // namespace
