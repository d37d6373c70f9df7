/*
 * Runs the arrange, align, gesture, nudge and text arc commands on a window whose page holds sites
 * named A to E from bottom to top. A test selects sites by their letters, performs a command by
 * name or sends the key or gesture that leads to it, and then compares order(), selected(),
 * placements and the undo history. Undo steps are counted in closed event groups, so the helpers
 * that send keys and gestures close the group after each one. Grouping adds a further site, named
 * G, that lies right below its members.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>

#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteGroup.h"
#include "support/TestSupport.h"
#include "workspace/CommandTestSupport.h"
#include "workspace/mw_ZoomScrollView.h"

namespace {

class ArrangeTest : public wstest::CommandTest
{
protected:
    // Groups the sites (through the command) and names the group G.
    std::shared_ptr<mw_Site> group(const std::string& members)
    {
        // The command leaves the new group as the only selected site, which is how it is found
        // here. Registering its letter lets select() and order() use G, and clearing the history
        // and the usage events leaves a test to count its own steps only.
        select(members);
        EXPECT_TRUE(perform("arrangeGroup:"));
        const auto group = window->selection().selectedSites().at(0);
        names[group.get()] = 'G';
        wstest::forgetUndo(*document);
        services.events.clear();
        return group;
    }
    // The pivot is the centre of the bounds: {0, 0, 100, 50} becomes the size 100 x 50 and the
    // pivot (50, 25).
    void setBounds(char name, QRectF bounds)
    {
        mw_Placement& placement = *site(name)->placement();
        placement.setSize(bounds.size());
        placement.setPivot(bounds.center());
    }
    // Where a panel point shows in the scroll view's viewport.
    [[nodiscard]] QPoint inViewport(const QPointF& panelPoint) const
    {
        // Two mappings in a row, from panel to workspace and from workspace to viewport; a
        // rectangle of no size carries the point through the first.
        const QRectF box = window->workspaceView().workspaceRectFromPanel(QRectF(panelPoint, QSizeF(0, 0)));
        return window->scrollView()->documentToViewport().map(box.topLeft()).toPoint();
    }
    // Sent straight to the viewport, so the window needs no keyboard focus. Closing the group
    // makes each key press its own event group, and any merging of nudges is then the work of the
    // command.
    void press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window->scrollView()->viewport(), &event);
        undo().closeEventGroup();
    }
};

TEST_F(ArrangeTest, ZOrderCommandsMoveTheSelectionAsOneBlock)
{
    // Orders read from bottom to top and start as ABCDE. Forward, BD becomes ACBDE: B steps over C
    // and lands beside D. Backward, CE becomes ACEBD: C steps below B and E follows it. Sites
    // already at the end, such as E going forward, stay put, yet the command still succeeds and
    // names an undo step.
    const struct
    {
        const char* id;
        const char* group; // grouped first, the group named G
        const char* select;
        const char* order;
        const char* undoName;
    } cases[] = {
        {"arrangeBringToFront:", "", "B", "ACDEB", "Bring to Front"},
        {"arrangeBringToFront:", "", "BD", "ACEBD", "Bring to Front"},
        {"arrangeSendToBack:", "", "BD", "BDACE", "Send to Back"},
        {"arrangeBringForward:", "", "B", "ACBDE", "Move Forward"},
        {"arrangeBringForward:", "", "BD", "ACBDE", "Move Forward"},
        {"arrangeBringForward:", "", "E", "ABCDE", "Move Forward"},
        {"arrangeBringForward:", "", "DE", "ABCDE", "Move Forward"},
        {"arrangeSendBackward:", "", "D", "ABDCE", "Send Backward"},
        {"arrangeSendBackward:", "", "CE", "ACEBD", "Send Backward"},
        {"arrangeSendBackward:", "", "A", "ABCDE", "Send Backward"},
        // A group moves with its members right above it, and stays the only thing selected of them.
        {"arrangeBringToFront:", "BC", "G", "ADEGBC", "Bring to Front"},
        {"arrangeBringToFront:", "BC", "GE", "ADGBCE", "Bring to Front"},
        {"arrangeSendToBack:", "CD", "GE", "GCDEAB", "Send to Back"},
        {"arrangeSendBackward:", "BC", "D", "ADGBCE", "Send Backward"},
        {"arrangeBringForward:", "BC", "A", "GBCADE", "Move Forward"},
        {"arrangeBringForward:", "BC", "G", "ADGBCE", "Move Forward"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.select + " grouped " + c.group);
        // Every case starts from a fresh page, so neither order nor group carries over.
        rebuild();
        if (*c.group)
            group(c.group);
        // Taken after grouping, which has already put G into the order: with BC grouped it is
        // AGBCDE.
        const std::string before = order();
        select(c.select);
        ASSERT_TRUE(perform(c.id));
        EXPECT_EQ(order(), c.order);
        EXPECT_EQ(selected(), c.select) << "the moved top-level sites stay selected";
        EXPECT_EQ(undo().undoActionName(), QString::fromLatin1(c.undoName));
        for (const auto& site : panel().sites()) {
            // The type is checked before the static cast. The groups in the table have two
            // members, and moving one must not lose any.
            if (site->siteType() == mw_Site::kGroup) {
                EXPECT_EQ(std::static_pointer_cast<mw_SiteGroup>(site)->subsites().size(), 2u);
            }
        }
        undo().undo();
        EXPECT_EQ(order(), before) << "one step";
        EXPECT_EQ(selected(), c.select);
    }
}

// A, B and D span (0, 0) to (300, 200), which gives the group its size of 300 x 200 and its pivot
// at (150, 100), the middle.
TEST_F(ArrangeTest, GroupingWrapsTheSelectionInABoxOfItsBounds)
{
    setBounds('A', {0, 0, 100, 50});
    setBounds('B', {200, 100, 100, 100});
    setBounds('D', {50, 50, 10, 10});
    // Confirms that size and pivot together give back the bounds that were set, on which the sums
    // below depend.
    ASSERT_EQ(site('D')->placement()->bounds(), QRectF(50, 50, 10, 10));
    select("ABD");
    wstest::forgetUndo(*document);
    ASSERT_TRUE(perform("arrangeGroup:"));

    // Index 1 because C, the one site between the members, has moved to the bottom.
    const auto group = std::dynamic_pointer_cast<mw_SiteGroup>(panel().sites()[1]);
    ASSERT_TRUE(group);
    names[group.get()] = 'G';
    EXPECT_EQ(order(), "CGABDE") << "the sites between the members go below the group";
    EXPECT_EQ(selected(), "G");
    EXPECT_EQ(group->placement()->pivot(), QPointF(150, 100));
    EXPECT_EQ(group->placement()->size(), QSizeF(300, 200));
    EXPECT_EQ(group->subsites(), (mw_SiteList{site('A'), site('B'), site('D')}));
    EXPECT_TRUE(group->alterable()) << "as every site a person makes, and as the group reads back";
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Group"));
    EXPECT_EQ(services.events, (std::vector<wstest::UsageEvent>{{11, 85, "group"}}));

    select("G");
    // Drops the event of the grouping, so that the next comparison sees the ungrouping alone.
    services.events.clear();
    ASSERT_TRUE(perform("arrangeUngroup:"));
    // Ungrouping takes G out and leaves the rest as it is; C stays at the bottom and only undoing
    // the grouping brings back ABCDE.
    EXPECT_EQ(order(), "CABDE");
    EXPECT_EQ(selected(), "ABD") << "the members take the group's place in the selection";
    EXPECT_FALSE(site('A')->memberOfGroup());
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Ungroup"));
    EXPECT_EQ(services.events, (std::vector<wstest::UsageEvent>{{11, 85, "ungroup"}}));

    undo().undo();
    // Names belong to addresses, so a G in the order means that undo put the same group object
    // back, not a new one.
    EXPECT_EQ(order(), "CGABDE");
    EXPECT_EQ(selected(), "G");
    EXPECT_TRUE(site('A')->memberOfGroup());
    undo().undo();
    EXPECT_EQ(order(), "ABCDE");
    EXPECT_EQ(selected(), "ABD");

    // Redo marks the members again, and undo after it clears them: each step leaves the next.
    const auto members = [&] {
        // Gives a letter for a marked member and a dash for an unmarked site, so a group that had
        // lost only D would read AB-.
        std::string flagged;
        for (char name : std::string("ABD"))
            flagged += site(name)->memberOfGroup() ? name : '-';
        return flagged;
    };
    undo().redo();
    EXPECT_EQ(order(), "CGABDE");
    EXPECT_EQ(members(), "ABD");
    undo().redo();
    EXPECT_EQ(order(), "CABDE");
    EXPECT_EQ(members(), "---");
    undo().undo();
    EXPECT_EQ(members(), "ABD");
    undo().undo();
    EXPECT_EQ(members(), "---");
    undo().redo();
    EXPECT_EQ(members(), "ABD");
}

// The commands are given G and D, but B and C take the alignment too because they belong to G.
TEST_F(ArrangeTest, ContentAlignmentReachesGroupMembersAndChecksOneSite)
{
    group("BC");
    select("GD");
    ASSERT_TRUE(perform("alignRight:"));
    ASSERT_TRUE(perform("alignBottom:"));
    for (char name : std::string("GBCD")) {
        EXPECT_EQ(site(name)->alignX(), 32) << name;
        EXPECT_EQ(site(name)->alignY(), 2) << name;
    }
    // A and E were not selected; had either been aligned, their values would differ.
    EXPECT_EQ(site('A')->alignX(), site('E')->alignX());
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Bottom"));
    EXPECT_EQ(services.events.size(), 2u);
    EXPECT_EQ(services.events.back(), (wstest::UsageEvent{11, 81, "align"}));
    // The two alignments are separate steps: undoing Bottom leaves the right alignment in place.
    undo().undo();
    EXPECT_EQ(site('B')->alignX(), 32);
    EXPECT_NE(site('B')->alignY(), 2);

    // Asks the window for the state a menu item would show; the mark needs exactly one selected
    // site with that alignment.
    const auto checked = [this](const char* id) { return window->validate(QString::fromLatin1(id)).checked; };
    EXPECT_FALSE(checked("alignRight:")) << "two sites selected";
    select("D");
    EXPECT_TRUE(checked("alignRight:"));
    EXPECT_FALSE(checked("alignLeft:"));
}

TEST_F(ArrangeTest, CentringMovesAGroupAsAUnit)
{
    const auto g = group("BC");
    const QPointF groupBefore = g->placement()->pivot();
    // Distances from the group's pivot, not positions, are what must survive the move.
    const QPointF offsetB = site('B')->placement()->pivot() - groupBefore;
    const QPointF offsetC = site('C')->placement()->pivot() - groupBefore;
    select("GD");
    ASSERT_TRUE(perform("arrangeMoveToHorizontalCenter:"));
    // Positions count from the middle of the page, so 0 is centred.
    EXPECT_EQ(g->placement()->xPos(), 0);
    EXPECT_EQ(site('D')->placement()->xPos(), 0);
    EXPECT_EQ(site('B')->placement()->pivot() - g->placement()->pivot(), offsetB)
        << "the members keep their places";
    EXPECT_EQ(site('C')->placement()->pivot() - g->placement()->pivot(), offsetC);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Move To Horizontal Center"));

    // A is the lower of the two in the stack, so D takes over A's height, whatever the order of
    // the letters here.
    select("DA");
    ASSERT_TRUE(perform("arrangeAlignCenterVertical:"));
    EXPECT_EQ(site('D')->placement()->yPos(), site('A')->placement()->yPos())
        << "to the lowest selected site";
    // One undo for the vertical alignment and one for the centring.
    undo().undo();
    undo().undo();
    EXPECT_EQ(g->placement()->pivot(), groupBefore);
    EXPECT_EQ(site('B')->placement()->pivot() - groupBefore, offsetB);
}

TEST_F(ArrangeTest, GesturesScaleAndTurnTheSelection)
{
    select("A");
    ASSERT_EQ(site('A')->placement()->size(), QSizeF(512, 256));
    ASSERT_TRUE(perform("magnifyWithFactor:", 1.5));
    // 512 x 256 times 1.5 is 768 x 384.
    EXPECT_EQ(site('A')->placement()->size(), QSizeF(768, 384));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Magnification"));
    ASSERT_TRUE(perform("rotateInDegrees:", 90));
    // A full turn is 65536, so 90 degrees are 16384. Turning by a positive angle counts down from
    // 0 and wraps round to 49152.
    EXPECT_EQ(site('A')->placement()->baselineAngle(), 65536 - 16384);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Rotation"));

    const auto g = group("BC");
    // Read before the group is scaled; the command is applied to G, and B has to grow with it.
    const double memberWidth = site('B')->placement()->width();
    select("G");
    ASSERT_TRUE(perform("magnifyWithFactor:", 2.0));
    EXPECT_EQ(site('B')->placement()->width(), 2 * memberWidth) << "the members grow with their group";
}

TEST_F(ArrangeTest, TrackpadGesturesReachTheCommands)
{
    QWidget* viewport = window->scrollView()->viewport();
    // A zoom event carries the change, not the factor: 0.5 must give the same 768 x 384 as
    // magnifying by 1.5. Events go to the viewport, where the scroll view turns them into
    // commands.
    const auto gesture = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(10, 10),
                                  QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), value, QPointF());
        QCoreApplication::sendEvent(viewport, &event);
        undo().closeEventGroup();
    };
    select("A");
    gesture(Qt::ZoomNativeGesture, 0.5);
    EXPECT_EQ(site('A')->placement()->size(), QSizeF(768, 384));
    gesture(Qt::RotateNativeGesture, 90);
    EXPECT_EQ(site('A')->placement()->baselineAngle(), 65536 - 16384);
    gesture(Qt::SwipeNativeGesture, 180);
    EXPECT_EQ(window->navigationIndex(), 1u) << "a swipe to the left turns to the next page";
    gesture(Qt::SwipeNativeGesture, 0);
    EXPECT_EQ(window->navigationIndex(), 0u);
}

TEST_F(ArrangeTest, ArrowKeysNudgeByTheSameDistanceOnScreenAtEveryZoom)
{
    // The distance is 3200 divided by the zoom in percent: 32 at 100, 16 at 200, 64 at 50 and 8 at
    // 400, the same length on screen each time.
    const struct
    {
        double zoom;
        int key;
        QPointF delta;
        const char* undoName;
    } cases[] = {
        {100, Qt::Key_Up, {0, -32}, "Move Sites Up"},
        {200, Qt::Key_Down, {0, 16}, "Move Sites Down"},
        {50, Qt::Key_Left, {-64, 0}, "Move Sites Left"},
        {400, Qt::Key_Right, {8, 0}, "Move Sites Right"},
    };
    const auto g = group("BC");
    select("GD");
    for (const auto& c : cases) {
        window->setZoom(c.zoom);
        // Read anew in each round, because the sites stay where the previous nudge left them.
        const QPointF d = site('D')->placement()->pivot();
        const QPointF b = site('B')->placement()->pivot();
        press(c.key);
        EXPECT_EQ(site('D')->placement()->pivot() - d, c.delta) << c.zoom;
        EXPECT_EQ(site('B')->placement()->pivot() - b, c.delta) << "group members move along";
        EXPECT_EQ(undo().undoActionName(), QString::fromLatin1(c.undoName));
    }
    select("");
    const QPointF a = site('A')->placement()->pivot();
    const int steps = undo().undoCount();
    press(Qt::Key_Up);
    EXPECT_EQ(site('A')->placement()->pivot(), a);
    EXPECT_EQ(undo().undoCount(), steps) << "no selection, no nudge";
}

// Nudges of one selection in a row are one undo step back to where the run began; another selection,
// another command or an undo starts a new one.
TEST_F(ArrangeTest, ARunOfNudgesIsOneStep)
{
    select("D");
    const QPointF start = site('D')->placement()->pivot();
    wstest::forgetUndo(*document);
    // The keys add up to one step up and one to the left, so the site really ends elsewhere. Each
    // press closes its event group, and still a single undo step remains.
    for (int key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Down})
        press(key);
    EXPECT_EQ(undo().undoCount(), 1);
    EXPECT_NE(site('D')->placement()->pivot(), start);
    const QPointF moved = site('D')->placement()->pivot();

    select("B");
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(undo().undoCount(), 2) << "another selection, another step";
    ASSERT_TRUE(perform("arrangeBringToFront:"));
    undo().closeEventGroup();
    press(Qt::Key_Right);
    // The steps are now the run of D, the run of B, the move to the front and this nudge, which
    // does not join the earlier run although B is still selected.
    EXPECT_EQ(undo().undoCount(), 4) << "a command between ends the run";

    // Takes back the last nudge, the move to the front and the run of B, leaving the run of D as
    // the only step.
    undo().undo();
    undo().undo();
    undo().undo();
    EXPECT_EQ(site('D')->placement()->pivot(), moved);
    select("D");
    press(Qt::Key_Up);
    // D is selected as it was in its first run, but the undos in between keep this nudge from
    // joining it.
    EXPECT_EQ(undo().undoCount(), 2) << "an undo between ends the run";
    undo().undo();
    undo().undo();
    EXPECT_EQ(site('D')->placement()->pivot(), start) << "the whole run undone at once";
    undo().redo();
    EXPECT_EQ(site('D')->placement()->pivot(), moved);
}

// The keys as the window system delivers them: to whatever holds the keyboard after a click on the page.
TEST_F(ArrangeTest, AfterAClickOnThePageArrowsNudgeAndTabSelectsTheNextSite)
{
    // Without an active window QApplication::focusWidget() returns null and the keys would have no
    // receiver.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(window->scrollView()->viewport(), Qt::LeftButton, {},
                      inViewport(wstest::centre(panel(), *site('B'))));
    ASSERT_EQ(selected(), "B");
    EXPECT_TRUE(window->scrollView()->statusPlacementDescription().contains(QString::fromUtf8("Angle: 0.0°")))
        << window->scrollView()->statusPlacementDescription().toStdString();
    // The focus is looked up for each key because a key may have moved it. A failed assertion
    // leaves only this lambda, not the test.
    const auto type = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    };
    const QPointF before = site('B')->placement()->pivot();
    type(Qt::Key_Right);
    const QPointF once = site('B')->placement()->pivot();
    // The zoom is whatever the window opened with, so only the direction is checked, not a
    // distance.
    EXPECT_GT(once.x(), before.x());
    EXPECT_EQ(once.y(), before.y());
    EXPECT_EQ(undo().undoActionName(), "Move Sites Right");
    type(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_GT(site('B')->placement()->pivot().x(), once.x()) << "Shift+Right";
    type(Qt::Key_Down);
    EXPECT_GT(site('B')->placement()->pivot().y(), once.y());

    type(Qt::Key_Tab);
    EXPECT_EQ(selected(), "C");
    EXPECT_EQ(QApplication::focusWidget(), window->scrollView()) << "Tab stays on the page";
    // Qt reports Shift+Tab as the key Backtab with Shift held, so it is sent that way.
    type(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "B");
    type(Qt::Key_Delete);
    EXPECT_EQ(order(), "ACDE");
}

// The page's thumbnail in the navigator follows every change the page shows, also one that names no
// step of the undo history.
TEST_F(ArrangeTest, PageThumbnailFollowsThePage)
{
    const auto thumbnail = [&] { return window->navigator()->item(0)->icon().pixmap(120).toImage(); };
    const QImage before = thumbnail();
    // Changes the placement directly instead of through a command, so no named undo step announces
    // it.
    site('E')->placement()->setSize(QSizeF(1400, 1200));
    // The thumbnail is redrawn later from the event loop; the wait keeps events running for up to
    // two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return thumbnail() != before; }, 2000));
    const QIcon icon = window->navigator()->item(0)->icon();
    EXPECT_EQ(icon.pixmap(120, QIcon::Selected).toImage(), icon.pixmap(120).toImage())
        << "the selected page shows its own colours, not tinted by the selection";
    // Framed by a pixel of translucent black: the white corner darkens, the one inside it does not.
    const QImage framed = thumbnail();
    // White at 255 darkened to 165 means the black covers about 35 percent, since 255 x 0.65 is
    // roughly 165; the margin of 2 takes up rounding.
    EXPECT_NEAR(framed.pixelColor(0, 0).red(), 165, 2);
    EXPECT_NEAR(framed.pixelColor(framed.width() - 1, framed.height() - 1).red(), 165, 2);
    EXPECT_EQ(framed.pixelColor(1, 1), QColor(Qt::white));
}

TEST_F(ArrangeTest, TextArcTogglesSwitchBetweenStraightAndTheirArc)
{
    ASSERT_TRUE(perform("insertBodyText:"));
    // A new site is added on top, so it is the last one.
    const auto text = panel().sites().back();
    const auto type = [&] { return text->placement()->placementType(); };
    ASSERT_EQ(type(), mw_Placement::kRectangleType);
    // The same toggle twice returns to the straight form, but the other direction switches from
    // arc to arc without passing through it.
    const struct
    {
        const char* id;
        int after;
    } steps[] = {
        {"toggleTextClockwise:", mw_Placement::kClockwiseArcType},
        {"toggleTextClockwise:", mw_Placement::kRectangleType},
        {"toggleTextCounterClockwise:", mw_Placement::kCounterclockwiseArcType},
        {"toggleTextClockwise:", mw_Placement::kClockwiseArcType},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(perform(step.id));
        EXPECT_EQ(type(), step.after) << step.id;
    }
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Toggle CW"));
}

// A new text of one line bends into a gentle arch over where it stood, its words all on the arc; one that
// no arc holds says so on its selection.
TEST_F(ArrangeTest, AOneLineTextArchesWithAllItsWords)
{
    ASSERT_TRUE(perform("insertBodyText:"));
    auto text = std::dynamic_pointer_cast<mw_SiteBodyText>(panel().sites().back());
    ASSERT_TRUE(text);
    text->setText(QStringLiteral("A Little Something"));
    // Kept by value, so that it still holds the straight form after the toggle and can be compared
    // with the result of the undo.
    const Placement box = text->placement()->placement();
    // A precondition: only if the box is much deeper than its line does the later check on breadth
    // show that the arc was fitted to the text.
    ASSERT_GE(box.breadth, box.length / 2) << "a new text's box is much taller than its line";
    wstest::forgetUndo(*document);
    ASSERT_TRUE(perform("toggleTextClockwise:"));
    const Placement arc = text->placement()->placement();
    ASSERT_EQ(arc.type, Placement::kClockwiseArc);
    // 0x8000 is half of the 65536 units of a full turn.
    EXPECT_LT(arc.angleRange, 0x8000) << "an arch, not a circle";
    EXPECT_LT(arc.breadth, box.breadth / 2) << "one line deep";
    EXPECT_FALSE(text->isOverflow()) << "every word on the arc";
    EXPECT_FALSE(text->placement()->overflow());
    // The old top edge is the pivot less half the breadth. With a pivot at 1000 and a breadth of
    // 400 it is 800, and the arc's top may lie between 600 and 1000.
    EXPECT_LT(std::abs(text->placement()->bounds().top() - (box.pivot.y - box.breadth / 2.0)),
              box.breadth / 2.0)
        << "the arch stands where the text stood";
    undo().undo();
    EXPECT_EQ(text->placement()->placement(), box) << "one step";

    // Two unbroken words of 40 wide letters each, too long for the arc. The toggle is still
    // carried out, and the text and its placement both report the overflow.
    text->setText(QString(40, QLatin1Char('W')) + QStringLiteral(" ") + QString(40, QLatin1Char('W')));
    ASSERT_TRUE(perform("toggleTextClockwise:"));
    EXPECT_TRUE(text->isOverflow());
    EXPECT_TRUE(text->placement()->overflow()) << "the selection shows what does not fit";
}

TEST_F(ArrangeTest, MenuItemsFollowTheSelection)
{
    group("BC");
    // Grouping and aligning to each other need two sites, while moving in the stack needs one.
    // Ungrouping is offered as soon as one of the selected sites is a group, and the arc toggle
    // stays off for A because it is a fill, not a text.
    const struct
    {
        const char* select;
        const char* id;
        bool enabled;
    } cases[] = {
        {"", "arrangeBringToFront:", false},
        {"A", "arrangeBringToFront:", true},
        {"A", "arrangeSendBackward:", true},
        {"A", "arrangeGroup:", false},
        {"AD", "arrangeGroup:", true},
        {"AD", "arrangeUngroup:", false},
        {"AG", "arrangeUngroup:", true},
        {"", "alignLeft:", false},
        {"A", "alignLeft:", true},
        {"A", "arrangeAlignCenterVertical:", false},
        {"AD", "arrangeAlignCenterVertical:", true},
        {"", "arrangeMoveToVerticalCenter:", false},
        {"A", "toggleTextClockwise:", false},
    };
    for (const auto& c : cases) {
        select(c.select);
        // Validates at once, so the items can be read without waiting for the event loop.
        window->validator().validateNow();
        QAction* item = window->validator().action(QString::fromLatin1(c.id));
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.id << " with " << c.select;
    }
}

TEST_F(ArrangeTest, ScreenshotOfAnAlignedGroup)
{
    group("BC");
    select("GDE");
    ASSERT_TRUE(perform("arrangeAlignCenterHorizontal:"));
    // Lets pending layout and painting finish before the window is grabbed.
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // The picture is for looking at: the test checks that it can be written, not what it shows.
    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("workspace/aligned-selection.png"))));

    QMenu* arrange = nullptr;
    for (QAction* item : window->menuBar()->actions()) {
        // The menu text includes the ampersand that marks its shortcut letter.
        if (item->text() == QStringLiteral("&Arrange"))
            arrange = item->menu();
    }
    ASSERT_NE(arrange, nullptr);
    // popup() returns at once, whereas exec() would block the test until the menu was closed.
    arrange->popup(window->mapToGlobal(QPoint(200, 30)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        arrange->grab().toImage().save(pwtest::outputPath(QStringLiteral("workspace/arrange-menu.png"))));
    // Closes the menu so that it does not stay open over the window when the test ends.
    arrange->hide();
}

} // namespace
