/*
 * Drives in-place editing of body text through a shown window: a test selects a site, sends the
 * edit command, types or changes formats in the editor's view, then ends the session and checks
 * site and undo history. While a session runs, the site is hidden and its box can already follow
 * the typing, but its text is written only on commit. Losing the focus, opening another edit, or a
 * commit on the document ends a session. Ended editors are deleted later through the event queue,
 * so tests flush deferred deletes before asserting that one is gone, and close the undo manager's
 * event group before counting steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "document/DocumentTestSupport.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteKeys.h"
#include "editors/mw_BodyTextEditPanelController.h"
#include "editors/mw_BodyTextEditor.h"
#include "editors/mw_BodyTextEditorView.h"
#include "editors/mw_CalendarStyleEditor.h"
#include "model/dm_MWModelCalendar.h"
#include "platform/Bundle.h"
#include "printing/PrintingCommands.h"
#include "printing/prn_PrintPanel.h"
#include "support/EventScript.h"
#include "support/ModalAnswer.h"
#include "support/FakeDocumentInteraction.h"
#include "support/TestSupport.h"
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_ZoomScrollView.h"

namespace {

// A text site centred on the panel's centre (legacy coordinates), upright unless an angle is given.
std::shared_ptr<mw_SiteBodyText> addText(mw_Panel& panel, const QString& text, QPoint pivot = {},
                                         QSize size = QSize(1024, 256), uint16_t angle = 0)
{
    // The record stores length and breadth as 16-bit unsigned and the pivot as 16-bit signed
    // values, so larger arguments would wrap in these casts. An angle counts 65536 units to the
    // full turn: 16384 is 90 degrees, 49152 is 270.
    Placement record = mw_Placement::defaultRecord();
    record.length = uint16_t(size.width());
    record.breadth = uint16_t(size.height());
    record.pivot = {int16_t(pivot.x()), int16_t(pivot.y())};
    record.baselineAngle = angle;
    QVariantMap extra{{QString::fromLatin1(mw_SiteKeys::kSitePropertyTextKey), text}};
    // The factory hands back the base class; the dynamic cast gives null if the parameters did not
    // produce a body text site.
    auto site = std::dynamic_pointer_cast<mw_SiteBodyText>(
        mw_Site::siteWithParameters({mw_Site::kBodyText, 0, mw_Placement::create(record), extra}));
    // Inserting at the current count puts the site last, so the indexes of sites added earlier do
    // not shift.
    panel.insertSite(site, uint32_t(panel.sites().size()));
    return site;
}

// Appends at the end of the text, wherever the caret was. textCursor() returns a copy, so the
// moved cursor has to be set back for the item to show the caret there.
void typeText(mw_BodyTextEditorView& view, const QString& text)
{
    QTextCursor cursor = view.textItem()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    view.textItem()->setTextCursor(cursor);
}

// The person clicks elsewhere: the text view loses the focus.
void clickElsewhere(mw_BodyTextEditorView& view)
{
    // sendEvent delivers synchronously: whatever the view does on losing the focus has happened by
    // the time this returns. The focus widget of the application is not changed by it.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&view, &out);
}

// Plays the steps as a person's input, one event at a time (a press on the selection runs a drag loop).
void play(std::vector<pwtest::Script::Step> steps)
{
    QEventLoop loop;
    // The quit step goes last, so the loop below runs until the steps before it have been played.
    // Both loop and script live on this stack frame until then.
    steps.push_back([&loop] { loop.quit(); });
    pwtest::Script script(std::move(steps));
    loop.exec();
}

// Enough lines to make the text taller than its box.
const QString kLines = QStringLiteral("\n2\n3\n4\n5\n6\n7\n8");

// Objects released with deleteLater() go away only when their DeferredDelete event is handled, and
// a plain processEvents() call from a test body does not do that. Sending those events explicitly
// makes the deletion happen now; the second call then handles what the destructors posted.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Fixture with one panel holding two upright texts, "Hello" at the origin and "Other" 900 units
// away, shown in a window with an empty undo history.
class BodyTextEditorTest : public ::testing::Test
{
protected:
    // Animations are off so that a session starts and ends within the call that triggers it; tests
    // about turning switch them on again themselves. The history is cleared after the sites are
    // added, because inserting them would otherwise count in the tests' undo steps.
    void SetUp() override
    {
        mw_InPlaceEditor::setAnimationsEnabledByDefault(false);
        document = wstest::emptyDocument(1);
        panel = document->panels()[0];
        text = addText(*panel, QStringLiteral("Hello"));
        other = addText(*panel, QStringLiteral("Other"), QPoint(0, 900));
        wstest::forgetUndo(*document);
        window = wstest::showWindow(*document);
    }

    // The window goes first, while the document it shows still exists, and the flush removes
    // editors that are still waiting for deletion. The animation default is shared by the whole
    // process, so it is put back for the tests that follow.
    void TearDown() override
    {
        window.reset();
        flushDeletes();
        mw_InPlaceEditor::setAnimationsEnabledByDefault(true);
    }

    // Selects the site and sends the window's edit command; the editor that opened.
    mw_BodyTextEditor* edit(const std::shared_ptr<mw_Site>& site)
    {
        // The selection works with indexes into the panel's site list, so the pointer is looked up
        // first. The site must be on this panel: a missing one would yield an index one past the
        // end.
        const auto& sites = panel->sites();
        const auto found = std::find(sites.begin(), sites.end(), site);
        window->selection().setSiteSelection(pf::IndexSet(uint32_t(found - sites.begin())),
                                             mw_SiteSelection::kReplace);
        // A function that returns a value cannot use the ASSERT macros, so a refused command is
        // only recorded here. Callers assert on the returned pointer before they use it.
        EXPECT_TRUE(window->tryToPerform(QStringLiteral("editSelectedSite:")));
        return openEditor();
    }

    // An editor whose session has ended remains a child of the window until its deferred deletion,
    // so being found is not enough; the session flag tells the live one apart. Returns null when
    // no session is open.
    [[nodiscard]] mw_BodyTextEditor* openEditor() const
    {
        for (mw_BodyTextEditor* editor : window->findChildren<mw_BodyTextEditor*>()) {
            if (editor->isInEditSession())
                return editor;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the window declared last goes before the sites,
    // the panel and the document even if TearDown did not reset it.
    std::unique_ptr<mw_Document> document;
    std::shared_ptr<mw_Panel> panel;
    std::shared_ptr<mw_SiteBodyText> text;
    std::shared_ptr<mw_SiteBodyText> other;
    std::unique_ptr<mw_WindowController> window;
};

// Follows a whole session: the state on opening, the box growing during typing, the commit, and
// then one undo and one redo.
TEST_F(BodyTextEditorTest, OneEditIsOneUndoStepRestoringTextAndPlacement)
{
    const Placement before = text->placement()->placement();
    mw_BodyTextEditor* editor = edit(text);
    ASSERT_TRUE(editor);
    mw_BodyTextEditorView* view = editor->view();
    ASSERT_TRUE(view);

    // During the session the site is hidden and dashed; the view shows its text.
    EXPECT_TRUE(document->registeredEditors().count(editor));
    EXPECT_TRUE(text->hidden());
    EXPECT_EQ(text->placement()->presentation(), mw_Placement::kDashed);
    EXPECT_EQ(view->document()->toPlainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(editor->editPanelController());

    typeText(*view, QStringLiteral(" there") + kLines);
    EXPECT_EQ(text->text(), QStringLiteral("Hello")) << "the site changes only when the edit ends";
    EXPECT_EQ(document->undoManager()->undoCount(), 0) << "typing stays in the text's own history";
    const Placement grown = text->placement()->placement();
    EXPECT_GT(grown.breadth, before.breadth) << "the box grows with the text";
    // The pivot is the centre, so a box growing downwards moves it by half the growth. From
    // breadth 256 at pivot 0 the top is at -128; a breadth of 600 would need a pivot of 172 to
    // keep it. Pivots are whole numbers, hence the tolerance of one unit.
    EXPECT_NEAR(grown.pivot.y - grown.breadth / 2.0, before.pivot.y - before.breadth / 2.0, 1.0)
        << "the top edge stays";

    clickElsewhere(*view);
    flushDeletes();
    EXPECT_FALSE(openEditor());
    EXPECT_TRUE(document->registeredEditors().empty());
    EXPECT_EQ(text->text(), QStringLiteral("Hello there") + kLines);
    EXPECT_FALSE(text->hidden());
    EXPECT_EQ(text->placement()->presentation(), mw_Placement::kSolid);
    // The commit keeps the box reached while typing; it does not measure or move it once more.
    EXPECT_EQ(text->placement()->placement(), grown);

    pf::UndoManager* undo = document->undoManager();
    // Changes made during one event are collected in a group that is still open here. Closing it
    // turns them into a countable step.
    undo->closeEventGroup();
    ASSERT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Edit Text"));
    undo->undo();
    EXPECT_EQ(text->text(), QStringLiteral("Hello"));
    EXPECT_EQ(text->placement()->placement(), before);
    // Redo has to bring back the grown box as well, since text and placement were recorded in the
    // same step.
    undo->redo();
    EXPECT_EQ(text->placement()->placement(), grown);
}

// The commit has to notice that nothing differs: a step recorded here would give the user an Undo
// that visibly does nothing.
TEST_F(BodyTextEditorTest, EnteringAndLeavingWithoutAChangeLeavesNoUndoStep)
{
    const Placement before = text->placement()->placement();
    mw_BodyTextEditor* editor = edit(text);
    ASSERT_TRUE(editor);
    clickElsewhere(*editor->view());
    flushDeletes();
    document->undoManager()->closeEventGroup();
    EXPECT_EQ(document->undoManager()->undoCount(), 0);
    EXPECT_EQ(text->placement()->placement(), before);
    EXPECT_FALSE(text->hidden());
}

// The stored angle of 16384 is a quarter turn. The session sets it to 0 in the site itself, so
// ending the edit must write it back, and neither write may appear in the history.
TEST_F(BodyTextEditorTest, TurnedSiteIsEditedUprightAndTurnedBack)
{
    auto turned = addText(*panel, QStringLiteral("Turned"), QPoint(-600, -600), QSize(512, 256), 16384);
    wstest::forgetUndo(*document);
    mw_BodyTextEditor* editor = edit(turned);
    ASSERT_TRUE(editor);
    EXPECT_FLOAT_EQ(editor->originalRotation(), 16384);
    EXPECT_EQ(turned->placement()->placement().baselineAngle, 0) << "stored upright for the session";
    // The frame's rotation is given in degrees, unlike the placement's angle units.
    EXPECT_DOUBLE_EQ(editor->view()->frameRotation(), 0);
    clickElsewhere(*editor->view());
    flushDeletes();
    EXPECT_EQ(turned->placement()->placement().baselineAngle, 16384);
    document->undoManager()->closeEventGroup();
    EXPECT_EQ(document->undoManager()->undoCount(), 0) << "turning is no change of the document";
}

// Checks the frame for a site turned about its pivot. With 512 x 256 centred on the origin the
// top-left corner is (-256, -128), and a quarter turn takes it to (128, -256).
TEST_F(BodyTextEditorTest, RotatedFrameStartsAtTheTurnedCorner)
{
    auto site = addText(*panel, QStringLiteral("x"), QPoint(0, 0), QSize(512, 256));
    // This view belongs to no editor; computeRotatedFrame takes the site as an argument, so no
    // session is needed.
    mw_BodyTextEditorView view(window->scrollView()->viewport());
    const QRectF bounds = site->placement()->bounds();
    const QRectF upright = view.computeRotatedFrame(0, site.get());
    EXPECT_EQ(upright, panel->transformRectToPanelFromLegacyPanel(bounds));
    // A quarter turn takes the top-left corner (x, y) about the pivot at the origin to (-y, x).
    const QRectF quarter = view.computeRotatedFrame(90, site.get());
    // The frame comes in panel coordinates, while the expected corner is worked out in legacy
    // ones, so it is mapped back before comparing.
    const QPointF corner = panel->transformPointFromPanelToLegacyPanel(quarter.topLeft());
    EXPECT_NEAR(corner.x(), -bounds.y(), 1e-9);
    EXPECT_NEAR(corner.y(), bounds.x(), 1e-9);
    // The size stays that of the unturned box; only the corner where the frame starts has moved.
    EXPECT_EQ(quarter.size(), bounds.size());
    // Without a site the frame stays.
    EXPECT_EQ(view.computeRotatedFrame(45, nullptr), view.frame());
}

// Table test of grownPlacement, which fits a record to a text height without a window or a site.
TEST(BodyTextEditorGeometryTest, GrowthOfTheBox)
{
    struct Case
    {
        const char* name;
        uint8_t type;
        double height;
        bool written;
        uint16_t breadth;
        int16_t pivotY;
    };
    // Breadth 512 about pivot 100 puts the top edge at 100 - 256 = -156. Each expected pivot
    // follows from keeping it: height 600 gives -156 + 300 = 144, height 400 gives 44, and 149.33
    // is rounded up to 150 and gives -81.
    Placement rectangle = mw_Placement::defaultRecord();
    rectangle.length = 1024;
    rectangle.breadth = 512;
    rectangle.pivot = {0, 100};
    // An angle range of 32768 is half a turn, so a centre line of length 1024 has the radius 1024
    // / pi, about 326. Half the breadth lies on either side of it, which is why growing the band
    // eats into the room inside.
    Placement arc = rectangle;
    arc.type = Placement::kClockwiseArc;
    arc.length = 1024;
    arc.lengthFraction = 0;
    arc.angleRange = 32768;
    arc.breadth = 512;
    // Outer radius 326 + breadth / 2: a breadth of 630 keeps an inner radius of 11, 631 only 10.
    const Case cases[] = {
        {"a rectangle grows at its bottom", Placement::kRectangle, 600, true, 600, 144},
        {"a rectangle shrinks at its bottom", Placement::kRectangle, 400, true, 400, 44},
        {"a fraction of a unit still fits the text", Placement::kRectangle, 149.33, true, 150, -81},
        {"an arc grows while its band keeps room inside", Placement::kClockwiseArc, 630, true, 630, 159},
        {"an arc refuses to close its band", Placement::kClockwiseArc, 631, true, 512, 100},
        {"a counter-clockwise arc likewise", Placement::kCounterclockwiseArc, 631, true, 512, 100},
        {"another type writes nothing", 0, 600, false, 512, 100},
    };
    for (const Case& c : cases) {
        // Type 0 starts from the arc's record too; that makes no difference to the expectations,
        // because breadth and pivot are the same in both records.
        Placement record = c.type == Placement::kRectangle ? rectangle : arc;
        record.type = c.type;
        // The result tells whether the type is one the function handles, not whether the box
        // changed: the refused arcs return true and keep breadth 512 and pivot 100, while type 0
        // returns false.
        EXPECT_EQ(mw_BodyTextEditor::grownPlacement(record, c.height), c.written) << c.name;
        EXPECT_EQ(record.breadth, c.breadth) << c.name;
        EXPECT_EQ(record.pivot.y, c.pivotY) << c.name;
    }
    // A degenerate arc (no span) never divides by zero.
    Placement flat = arc;
    flat.angleRange = 0;
    // The span is a natural divisor when a radius is derived from the length, so zero needs its
    // own path; the call still reports the type as handled.
    EXPECT_TRUE(mw_BodyTextEditor::grownPlacement(flat, 600));
}

// The target is whichever of 0 and 360 lies nearer, both being upright. From 270 it is 360, a turn
// of 90 degrees instead of 270.
TEST(BodyTextEditorGeometryTest, TurnsUprightTheShorterWay)
{
    EXPECT_EQ(mw_BodyTextEditor::uprightRotationFor(0), 0);
    EXPECT_EQ(mw_BodyTextEditor::uprightRotationFor(90), 0);
    // At exactly half a turn both ways are equally long, and the tie goes to 0; anything above
    // goes to 360.
    EXPECT_EQ(mw_BodyTextEditor::uprightRotationFor(180), 0);
    EXPECT_EQ(mw_BodyTextEditor::uprightRotationFor(180.5), 360);
    EXPECT_EQ(mw_BodyTextEditor::uprightRotationFor(270), 360);
}

// No focus event is sent between the two sessions: opening the second edit alone has to commit the
// first.
TEST_F(BodyTextEditorTest, StartingAnotherEditCommitsTheFirst)
{
    mw_BodyTextEditor* first = edit(text);
    ASSERT_TRUE(first);
    typeText(*first->view(), kLines);
    mw_BodyTextEditor* second = edit(other);
    ASSERT_TRUE(second);
    // Deferred deletes have not been flushed yet, so the two editors are different objects even
    // though the first has finished.
    EXPECT_NE(first, second);
    EXPECT_EQ(text->text(), QStringLiteral("Hello") + kLines);
    EXPECT_FALSE(text->hidden());
    // An ended editor leaves the document's register at once and not when it is deleted; otherwise
    // two would be listed here.
    EXPECT_EQ(document->registeredEditors().size(), 1u);
    EXPECT_TRUE(document->registeredEditors().count(second));

    clickElsewhere(*second->view());
    flushDeletes();
    // The committed edit undoes text and size together.
    pf::UndoManager* undo = document->undoManager();
    undo->closeEventGroup();
    // The second session changed nothing and leaves no step, so the single one belongs to the
    // first text.
    ASSERT_EQ(undo->undoCount(), 1);
    // Read before undoing, as the site's placement is about to be replaced.
    const uint16_t grownBreadth = text->placement()->placement().breadth;
    undo->undo();
    EXPECT_EQ(text->text(), QStringLiteral("Hello"));
    EXPECT_LT(text->placement()->placement().breadth, grownBreadth);
}

// Two histories exist during a session, the text's own and the document's. The undo sent to the
// view must use up a step of the first and leave the second alone.
TEST_F(BodyTextEditorTest, UndoWhileTypingActsOnTheTextOnly)
{
    // Gives the document something it could undo. With an empty history the unchanged count at the
    // end would prove nothing.
    text->setText(QStringLiteral("Hello"));
    // The new change may sit in a group that is still open or already be a finished step, so
    // either is accepted before the group is closed.
    ASSERT_EQ(document->undoManager()->undoCount() > 0 || document->undoManager()->groupingLevel() > 0, true);
    document->undoManager()->closeEventGroup();
    const int documentSteps = document->undoManager()->undoCount();
    mw_BodyTextEditor* editor = edit(text);
    ASSERT_TRUE(editor);
    typeText(*editor->view(), QStringLiteral("!"));
    editor->view()->setFocus();
    // The window's undo command goes to the text while it has the focus.
    ASSERT_TRUE(editor->view()->tryToPerform(QStringLiteral("undo:")));
    EXPECT_EQ(editor->view()->document()->toPlainText(), QStringLiteral("Hello"));
    EXPECT_EQ(document->undoManager()->undoCount(), documentSteps);
    EXPECT_EQ(text->text(), QStringLiteral("Hello"));
}

// The window's Undo, chosen while a text is open, ends the edit first: the step it undoes may be the one the
// edit began from, which the edit would otherwise put back when it ends.
TEST_F(BodyTextEditorTest, TheWindowsUndoEndsAnOpenEditFirst)
{
    const Placement before = text->placement()->placement();
    Placement moved = before;
    // Pivot and breadth are both changed, so the final comparison notices if the edit puts back
    // either of them.
    moved.pivot.y = int16_t(moved.pivot.y - 300);
    moved.breadth = uint16_t(moved.breadth + 200);
    text->placement()->setPlacement(moved);
    pf::UndoManager* undo = document->undoManager();
    undo->closeEventGroup();
    ASSERT_EQ(undo->undoCount(), 1);
    mw_BodyTextEditor* editor = edit(text);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(window->tryToPerform(QStringLiteral("undo:")));
    flushDeletes();
    EXPECT_FALSE(openEditor());
    // The expectation above does not stop the test. If an editor did survive, it is ended here so
    // that the undo loop does not run against an open session.
    if (mw_BodyTextEditor* stillOpen = openEditor())
        clickElsewhere(*stillOpen->view());
    flushDeletes();
    undo->closeEventGroup();
    // Undoes whatever is left, including a step the ending edit might have added. Only then must
    // the box from before the move be back.
    while (undo->canUndo())
        undo->undo();
    EXPECT_EQ(text->placement()->placement(), before);
}

// While the text has the focus, the window's clipboard commands act on its letters: cut, copy and
// delete only with letters selected, paste of plain text always.
TEST_F(BodyTextEditorTest, ClipboardCommandsActOnTheSelectedLetters)
{
    mw_BodyTextEditor* editor = edit(text);
    ASSERT_TRUE(editor);
    mw_BodyTextEditorView& view = *editor->view();
    view.setFocus();
    // An empty range is a mere caret: nothing to cut, copy or delete, though a paste can still go
    // in there.
    view.setSelectedRange({0, 0});
    for (const char* id : {"copy:", "cut:", "delete:"})
        EXPECT_FALSE(view.validate(QString::fromLatin1(id)).enabled) << id;
    EXPECT_TRUE(view.validate(QStringLiteral("paste:")).enabled);

    view.setSelectedRange({0, 2});
    // Works on the application's clipboard, so the letters cut here are the ones the paste below
    // inserts: "He" leaves "llo", and pasting over the whole of that gives "He" again.
    ASSERT_TRUE(view.tryToPerform(QStringLiteral("cut:")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("He"));
    EXPECT_EQ(view.document()->toPlainText(), QStringLiteral("llo"));
    ASSERT_TRUE(view.tryToPerform(QStringLiteral("selectAll:")));
    ASSERT_TRUE(view.tryToPerform(QStringLiteral("paste:")));
    EXPECT_EQ(view.document()->toPlainText(), QStringLiteral("He"));
    EXPECT_FALSE(view.validate(QStringLiteral("delete:")).enabled) << "the paste left no selection";
    // The paste left only a caret, so the text has to be selected again before delete can act.
    ASSERT_TRUE(view.tryToPerform(QStringLiteral("selectAll:")));
    ASSERT_TRUE(view.tryToPerform(QStringLiteral("delete:")));
    EXPECT_TRUE(view.document()->toPlainText().isEmpty());
}

// Cut, copy or delete of the site whose text is open ends the edit first, as its own step: undone, the
// cut gives back the site as typed, then the text and box from before the edit.
TEST_F(BodyTextEditorTest, CuttingTheSiteBeingEditedEndsTheEditFirst)
{
    const Placement before = text->placement()->placement();
    mw_BodyTextEditor* editor = edit(text);
    ASSERT_TRUE(editor);
    typeText(*editor->view(), QStringLiteral(" there") + kLines);
    const Placement grown = text->placement()->placement();
    // Makes sure the typing really changed the box; with equal placements the checks after each
    // undo could not tell the two steps apart.
    ASSERT_NE(grown, before);
    ASSERT_TRUE(window->tryToPerform(QStringLiteral("cut:")));
    flushDeletes();
    EXPECT_FALSE(openEditor());
    // The test's own shared pointer keeps the site alive after it has left the panel, so the same
    // object can be examined once the undo returns it.
    EXPECT_EQ(std::count(panel->sites().begin(), panel->sites().end(), text), 0);
    pf::UndoManager* undo = document->undoManager();
    undo->closeEventGroup();
    // One step for the committed edit and one for the cut. Undo takes them in reverse, the cut
    // first.
    ASSERT_EQ(undo->undoCount(), 2);
    undo->undo();
    EXPECT_EQ(text->text(), QStringLiteral("Hello there") + kLines);
    EXPECT_EQ(text->placement()->placement(), grown);
    undo->undo();
    EXPECT_EQ(text->text(), QStringLiteral("Hello"));
    EXPECT_EQ(text->placement()->placement(), before);
}

// The box is resized in the site during typing, so discarding has to put the old placement back;
// the text needs no such repair because it was never written.
TEST_F(BodyTextEditorTest, DiscardingRestoresTextAndSize)
{
    const Placement before = text->placement()->placement();
    mw_BodyTextEditor* editor = edit(text);
    ASSERT_TRUE(editor);
    typeText(*editor->view(), kLines);
    document->discardEditing();
    flushDeletes();
    EXPECT_EQ(text->text(), QStringLiteral("Hello"));
    EXPECT_EQ(text->placement()->placement(), before);
    EXPECT_FALSE(text->hidden());
}

// Sends mouse events to the viewport instead of a command, to cover the way from a click to the
// editor.
TEST_F(BodyTextEditorTest, DoubleClickOnTheSelectedSiteStartsEditing)
{
    // The box passes through the chain of coordinate systems: legacy panel to panel, panel to
    // workspace, and workspace to viewport.
    const QRectF box = window->workspaceView().workspaceRectFromPanel(
        panel->transformRectToPanelFromLegacyPanel(text->placement()->bounds()));
    const QPoint at = window->scrollView()->documentToViewport().map(box.center()).toPoint();
    QWidget* viewport = window->scrollView()->viewport();
    using pwtest::mouse;
    // Press and release are queued together: if the press enters a nested drag loop, the release
    // must arrive from inside it, or the press would never return.
    play({mouse(viewport, QEvent::MouseButtonPress, at), mouse(viewport, QEvent::MouseButtonRelease, at)});
    EXPECT_FALSE(openEditor()) << "one click only selects";
    EXPECT_EQ(window->lastSelectedSite(), text);
    // Qt reports the second press of a double click as MouseButtonDblClick in place of a press, so
    // the sequence is press, release, double click, release.
    play({mouse(viewport, QEvent::MouseButtonDblClick, at), mouse(viewport, QEvent::MouseButtonRelease, at)});
    mw_BodyTextEditor* editor = openEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->site(), text);
}

// The edit command counts as handled for a fill, yet it opens no session and shows no message.
TEST_F(BodyTextEditorTest, ObjectsWithoutAnEditor)
{
    pwtest::FakeDocumentInteraction interaction;
    auto fill = wstest::addFill(*panel, {300, 300});
    // The fill was added last, so it has the highest index.
    window->selection().setSiteSelection(pf::IndexSet(uint32_t(panel->sites().size() - 1)),
                                         mw_SiteSelection::kReplace);
    EXPECT_TRUE(window->tryToPerform(QStringLiteral("editSelectedSite:")));
    EXPECT_FALSE(openEditor());
    EXPECT_TRUE(interaction.alerts.empty());
}

// Ended by a command (a save commits the edit), the editor hands the keyboard back to the page, where the
// arrows move the text again; hidden with it, the view would pass it to the next widget of the window.
TEST_F(BodyTextEditorTest, EndingTheEditGivesThePageTheKeyboard)
{
    mw_BodyTextEditor* editor = edit(text);
    ASSERT_TRUE(editor);
    // The rest of the test is about where the focus goes, so it must start out in the editor's
    // view.
    ASSERT_EQ(QApplication::focusWidget(), editor->view());
    document->commitEditing();
    flushDeletes();
    ASSERT_FALSE(openEditor());
    ASSERT_EQ(window->lastSelectedSite(), text);
    EXPECT_EQ(QApplication::focusWidget(), window->scrollView());
    const Placement before = text->placement()->placement();
    // The key goes to whichever widget has the focus now, as real input would, and is not aimed at
    // the page directly.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &up);
    EXPECT_NE(text->placement()->placement(), before) << "the arrow moves the text";
}

// Opening a list takes the focus from the text, which otherwise ends an edit. The session has to
// survive that and apply the chosen size to the letters still selected.
TEST_F(BodyTextEditorTest, ChoosingFromTheFormatPanelsListsKeepsTheEdit)
{
    mw_BodyTextEditor* editor = edit(text);
    ASSERT_TRUE(editor);
    mw_BodyTextEditorView* view = editor->view();
    ASSERT_EQ(QApplication::focusWidget(), view);
    // The chosen size applies to the selection, so the whole text is selected first; the cursor is
    // a copy and must be set back.
    QTextCursor all = view->textItem()->textCursor();
    all.select(QTextCursor::Document);
    view->textItem()->setTextCursor(all);
    // The size list opens, its items take the focus, and Return chooses the marked size.
    QComboBox* sizes = editor->editPanelController()->sizeBox();
    // findData returns -1 when no entry carries the size; the check below catches that before it
    // is used as a row.
    const int index = sizes->findData(36.0);
    ASSERT_GE(index, 0);
    sizes->showPopup();
    QAbstractItemView* list = sizes->view();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(index, 0));
    QKeyEvent choose(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &choose);
    flushDeletes();
    // Compared with the first editor and not just with null, so a session that was closed and
    // opened anew would fail.
    ASSERT_EQ(openEditor(), editor) << "the text is still edited";
    EXPECT_EQ(view->textItem()->textCursor().charFormat().fontPointSize(), 36.0);

    clickElsewhere(*view);
    flushDeletes();
    EXPECT_FALSE(openEditor());
    // The site's stored text is read here, not the view's: the first fragment of the first block
    // shows that the commit carried the format along with the letters.
    EXPECT_EQ(text->formattedText().document()->begin().begin().fragment().charFormat().fontPointSize(),
              36.0);
}

// Checks how the format panel stands to the text and saves a picture of the window for looking at;
// the picture is not compared with a reference.
TEST_F(BodyTextEditorTest, ScreenshotOfTheEditorWithItsPanel)
{
    window->setZoom(100);
    QCoreApplication::processEvents();
    mw_BodyTextEditor* editor = edit(text);
    ASSERT_TRUE(editor);
    typeText(*editor->view(), QStringLiteral(", world"));
    QTextCursor cursor = editor->view()->textItem()->textCursor();
    // Setting the position and then moving it with the anchor kept selects the first five letters,
    // "Hello".
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    editor->view()->textItem()->setTextCursor(cursor);
    // The zoom has to be settled and pending events handled before geometry is read, or the
    // rectangles could belong to a layout still changing.
    window->workspaceView().settleZoom();
    QCoreApplication::processEvents();

    mw_BodyTextEditPanelController* formatPanel = editor->editPanelController();
    ASSERT_TRUE(formatPanel);
    ASSERT_TRUE(formatPanel->isVisible());
    // The view lives inside the scroll area, so its corner is mapped to the window, the system in
    // which the panel's geometry is compared.
    const QRect textArea(editor->view()->mapTo(window.get(), QPoint(0, 0)), editor->view()->size());
    // QRect::bottom() is top + height - 1, so a panel standing flush on the text yields one less
    // than the text's top.
    EXPECT_LE(formatPanel->geometry().bottom(), textArea.top()) << "the panel sits above the text";
    // Whole-pixel centres of two rectangles can differ by rounding, hence the two pixels of
    // tolerance.
    EXPECT_NEAR(formatPanel->geometry().center().x(), textArea.center().x(), 2);

    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("editors/body-text-editor.png"))));
}

} // namespace

namespace {

// Editing one calendar cell restyles the cells that have the same element type. Two weekdays and
// one day number show both who takes the change and who must not.
TEST_F(BodyTextEditorTest, CalendarCellsChangeTheirLookTogether)
{
    const QString typeKey = QString::fromLatin1(dm_MWModelCalendar::kElementTypeKey);
    auto monday = addText(*panel, QStringLiteral("Mon"), QPoint(-800, -800), QSize(256, 128));
    auto tuesday = addText(*panel, QStringLiteral("Tue"), QPoint(-500, -800), QSize(256, 128));
    auto day = addText(*panel, QStringLiteral("12"), QPoint(-800, -500), QSize(256, 128));
    monday->setExProperty(pwtest::ModelWriteAccess::key(), typeKey, QStringLiteral("weekday"));
    tuesday->setExProperty(pwtest::ModelWriteAccess::key(), typeKey, QStringLiteral("weekday"));
    day->setExProperty(pwtest::ModelWriteAccess::key(), typeKey, QStringLiteral("day"));
    // Adding the cells and setting their types must not count, since the test expects a single
    // step in the end.
    wstest::forgetUndo(*document);

    mw_BodyTextEditor* editor = edit(monday);
    ASSERT_TRUE(editor);
    // The same edit command opens a different editor class here; the element type set above is
    // what sets this site apart from the plain texts.
    ASSERT_TRUE(dynamic_cast<mw_CalendarStyleEditor*>(editor));
    mw_BodyTextEditorView* view = editor->view();
    // Typing is refused and the selection stays the whole text.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(view, &key);
    // Asks for a bare caret after the first letter; the view keeps the full range {0, 3} of "Mon".
    view->setSelectedRange({1, 0});
    EXPECT_EQ(view->document()->toPlainText(), QStringLiteral("Mon"));
    EXPECT_EQ(view->selectedRanges().first(), (mw_TextRange{0, 3}));

    // The change comes through the format panel, the one way left to alter a cell whose letters
    // cannot be typed.
    editor->editPanelController()->setFontBold(true);
    clickElsewhere(*view);
    flushDeletes();
    for (const auto& cell : {monday, tuesday})
        EXPECT_EQ(cell->calendarElementAttributes().fontWeight(), QFont::Bold) << cell->text().toStdString();
    EXPECT_NE(day->calendarElementAttributes().fontWeight(), QFont::Bold);
    EXPECT_EQ(tuesday->text(), QStringLiteral("Tue"));

    pf::UndoManager* undo = document->undoManager();
    undo->closeEventGroup();
    // Two sites changed but only one step exists, so a single undo takes the bold from both of
    // them.
    ASSERT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Calendar Format"));
    undo->undo();
    EXPECT_NE(tuesday->calendarElementAttributes().fontWeight(), QFont::Bold);
    EXPECT_NE(monday->calendarElementAttributes().fontWeight(), QFont::Bold);
}

// The calendar counterpart of leaving a plain text unchanged: opening and closing the session
// alone must not restyle the other cells or add a step.
TEST_F(BodyTextEditorTest, CalendarCellLeftUnchangedSendsNothing)
{
    auto monday = addText(*panel, QStringLiteral("Mon"), QPoint(-800, -800), QSize(256, 128));
    monday->setExProperty(pwtest::ModelWriteAccess::key(),
                          QString::fromLatin1(dm_MWModelCalendar::kElementTypeKey),
                          QStringLiteral("weekday"));
    wstest::forgetUndo(*document);
    mw_BodyTextEditor* editor = edit(monday);
    ASSERT_TRUE(editor);
    clickElsewhere(*editor->view());
    flushDeletes();
    document->undoManager()->closeEventGroup();
    EXPECT_EQ(document->undoManager()->undoCount(), 0);
}

} // namespace

namespace {

// Runs the event loop for a while (the turning animations).
void wait(int ms)
{
    // Animations advance only while events are processed, so a local loop runs here; putting the
    // thread to sleep would leave them standing still.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs a session on a text turned by 49152 units, 270 degrees, with the animations on. The fixture
// switched them off, so the default is changed before the editor is opened.
TEST_F(BodyTextEditorTest, AnimatedSessionTurnsTheTextAndBack)
{
    mw_InPlaceEditor::setAnimationsEnabledByDefault(true);
    auto turned = addText(*panel, QStringLiteral("Turned"), QPoint(-600, -600), QSize(512, 256), 49152);
    wstest::forgetUndo(*document);
    mw_BodyTextEditor* editor = edit(turned);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(turned->hidden()) << "hidden while the text turns";
    wait(600);
    // 270 degrees turns the short way to 360, which the upright site then reads as 0.
    EXPECT_DOUBLE_EQ(std::fmod(editor->view()->frameRotation(), 360), 0);
    EXPECT_EQ(turned->placement()->placement().baselineAngle, 0);
    ASSERT_TRUE(editor->editPanelController());
    EXPECT_TRUE(editor->editPanelController()->isVisible());

    typeText(*editor->view(), QStringLiteral("!"));
    // The pointer turns null when the editor is deleted, so it can be tested afterwards without
    // touching the freed object.
    QPointer<mw_BodyTextEditor> watched(editor);
    clickElsewhere(*editor->view());
    // Checked before the event loop runs again: the text is written when the edit ends, while
    // angle and visibility follow after the turn back.
    EXPECT_EQ(turned->text(), QStringLiteral("Turned!")) << "the text is committed at once";
    wait(600);
    flushDeletes();
    EXPECT_FALSE(watched) << "the editor is gone once it has turned back";
    EXPECT_EQ(turned->placement()->placement().baselineAngle, 49152);
    EXPECT_FALSE(turned->hidden());
}

// The edit is ended straight after it was opened, with no event loop in between, so the turn to
// upright has hardly begun.
TEST_F(BodyTextEditorTest, EditEndedWhileTurningUprightTurnsBackToTheSitesAngle)
{
    mw_InPlaceEditor::setAnimationsEnabledByDefault(true);
    auto turned = addText(*panel, QStringLiteral("Turned"), QPoint(-600, -600), QSize(512, 256), 49152);
    mw_BodyTextEditor* editor = edit(turned);
    ASSERT_TRUE(editor);
    QPointer<mw_BodyTextEditorView> view(editor->view());
    // Records the largest distance from 270 degrees that any frame change reports. Going by way of
    // upright would reach 360 and record 90, far above the limit of 1.
    double farthest = 0;
    // The view is also the context object, so Qt drops the connection when the view is destroyed.
    QObject::connect(view, &mw_BodyTextEditorView::frameChanged, view,
                     [&] { farthest = std::max(farthest, std::abs(view->frameRotation() - 270)); });
    // No time to stand upright: the text turns back from where it is, not by way of upright.
    clickElsewhere(*view);
    wait(600);
    flushDeletes();
    EXPECT_FALSE(view);
    EXPECT_LT(farthest, 1.0);
    EXPECT_EQ(turned->placement()->placement().baselineAngle, 49152);
    EXPECT_FALSE(turned->hidden());
}

// Print, Save as JPEG and mail take the text as it stands in an open editor: it is committed first.
TEST_F(BodyTextEditorTest, PrintingWithTheEditorOpenTakesTheEditedText)
{
    mw_BodyTextEditor* editor = edit(text);
    ASSERT_TRUE(editor);
    typeText(*editor->view(), QStringLiteral(" printed"));
    // Has to exist before printing starts, because the print panel is modal and would otherwise
    // block the call; the callback rejects the panel as soon as it is answered.
    const pwtest::ModalAnswer<prn_PrintPanel> cancel([](prn_PrintPanel& panel) { panel.reject(); });
    PrintingCommands::print(*document);
    // Shows that the panel really came up; otherwise the checks below could pass without any
    // printing having been tried.
    EXPECT_TRUE(cancel.seen());
    // Cancelling the panel does not take the commit back: the typed text stays in the site.
    EXPECT_EQ(text->text(), QStringLiteral("Hello printed")) << "the print drew the text as typed";
    EXPECT_FALSE(text->hidden());
    flushDeletes();
    EXPECT_FALSE(openEditor());
}

// With animations on, an ordinary end restores the site only after the turn back. A commit through
// the document must cut that short, so the checks follow without any wait.
TEST_F(BodyTextEditorTest, CommittingForASaveGivesTheSiteItsLookAtOnce)
{
    mw_InPlaceEditor::setAnimationsEnabledByDefault(true);
    auto turned = addText(*panel, QStringLiteral("Saved"), QPoint(-600, -600), QSize(512, 256), 49152);
    mw_BodyTextEditor* editor = edit(turned);
    ASSERT_TRUE(editor);
    wait(600);
    typeText(*editor->view(), QStringLiteral("!"));
    // A save commits every editor and writes the document straight after, while the turn back would
    // still be running.
    EXPECT_TRUE(document->commitEditing());
    EXPECT_EQ(turned->text(), QStringLiteral("Saved!"));
    EXPECT_FALSE(turned->hidden()) << "a saved text would stay invisible";
    EXPECT_EQ(turned->placement()->placement().baselineAngle, 49152);
    EXPECT_EQ(turned->placement()->presentation(), mw_Placement::kSolid);
    // Removes the first editor before the same site is edited a second time.
    flushDeletes();

    // The same when the edit had ended with a click beside it and the text is still turning back.
    editor = edit(turned);
    ASSERT_TRUE(editor);
    wait(600);
    clickElsewhere(*editor->view());
    // A precondition for the second half: if the turn had already finished, the commit below would
    // have nothing left to complete.
    ASSERT_TRUE(turned->hidden()) << "still turning back";
    // The text's session is over by now, yet the document must still reach the editor that is
    // turning back and complete it.
    EXPECT_TRUE(document->commitEditing());
    EXPECT_FALSE(turned->hidden());
    EXPECT_EQ(turned->placement()->placement().baselineAngle, 49152);
    flushDeletes();
}

// A designed card's arched title edited to longer words: the band the text grows widens the arc, the
// text wraps anew at the new width and changes its height again. The edit must settle.
TEST(BodyTextEditorArcTest, ArchedTitleTakesLongerWords)
{
    // This test uses no fixture, so it sets the animation default, closes the window and flushes
    // the deletes itself.
    mw_InPlaceEditor::setAnimationsEnabledByDefault(false);
    const QString path =
        pf::Bundle::main().sharedSupportPath() +
        QStringLiteral("/Templates/Predesigned/Greeting Cards/Birthday/Blooming Birthday.plwx");
    auto document = std::make_unique<mw_Document>();
    pf::Document::Error error;
    ASSERT_TRUE(
        document->readFromUrl(QUrl::fromLocalFile(path), document->documentTypes().defaultType(), &error))
        << error.reason.toStdString();
    const std::shared_ptr<mw_Panel> front = document->panels()[0];
    // kNotFound marks that no title has been met; the check after the loop stops the test before
    // it is used as an index.
    uint32_t title = pf::kNotFound;
    // Looks for a body text whose placement is not a rectangle. The loop runs to the end, so with
    // several matches the last one counts.
    for (uint32_t i = 0; i < front->sites().size(); ++i) {
        if (front->sites()[i]->siteType() == mw_Site::kBodyText &&
            front->sites()[i]->placement()->placement().type != Placement::kRectangle)
            title = i;
    }
    ASSERT_NE(title, pf::kNotFound) << "the card's title is arched";
    // The static cast relies on the site type tested in the loop, where only body text sites are
    // accepted.
    auto site = std::static_pointer_cast<mw_SiteBodyText>(front->sites()[title]);
    auto window = wstest::showWindow(*document);
    window->selection().setSiteSelection(pf::IndexSet(title), mw_SiteSelection::kReplace);
    ASSERT_TRUE(window->tryToPerform(QStringLiteral("editSelectedSite:")));
    mw_BodyTextEditor* editor = window->findChild<mw_BodyTextEditor*>();
    ASSERT_TRUE(editor && editor->isInEditSession());

    const QString words = QStringLiteral("Happy 7th Birthday, Zo\u00EB");
    QTextCursor cursor(editor->view()->document());
    cursor.select(QTextCursor::Document);
    // The first letter replaces the selected title and the others follow one by one, so the layout
    // is redone for each of the 23 characters and every intermediate width has to settle.
    for (const QChar c : words)
        cursor.insertText(QString(c));
    clickElsewhere(*editor->view());
    flushDeletes();
    EXPECT_EQ(site->text(), words);
    // Growing changes the size of the arc but must not turn it into a plain rectangle.
    EXPECT_NE(site->placement()->placement().type, Placement::kRectangle);

    document->undoManager()->closeEventGroup();
    document->undoManager()->undo();
    EXPECT_EQ(site->text(), QStringLiteral("Happy Birthday"));
    // Closes the window while the document still exists and before the deferred deletes are
    // flushed, in the same order as the fixture's TearDown.
    window.reset();
    flushDeletes();
    mw_InPlaceEditor::setAnimationsEnabledByDefault(true);
}

} // namespace
