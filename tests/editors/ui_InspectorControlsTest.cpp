/*
 * Tests inspector widgets by sending them events and comparing geometry, state and recorded calls.
 * A collapsible box changes between its title strip and its former size, asking its delegate
 * first; a stack view acts as that delegate and moves the lower boxes and the window's bottom edge
 * along. The table tests follow the mouse from cell to cell and collect the signals in a list.
 * Animated changes have to be waited for before final geometry is read, and pending events
 * processed before layouts are compared.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/ErrorLogCapture.h"
#include "widgets/ui_CollapsibleBox.h"
#include "widgets/ui_CollapsibleBoxDelegate.h"
#include "widgets/ui_StackView.h"
#include "editors/ui_TableView.h"
#include "widgets/ui_TitleCell.h"
#include "support/TestSupport.h"

namespace {

// Lets the event loop run until the box's change of size is over.
void waitForBox(const ui_CollapsibleBox& box)
{
    // At most 300 turns of 10 ms, about three seconds, so a box that stays in motion fails the
    // test instead of hanging it. Running an event loop lets the animation's timers fire.
    for (int i = 0; i < 300 && box.isAnimating(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ASSERT_FALSE(box.isAnimating());
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    // Qt reports no causing button for a move; buttons held during it travel in `buttons`, which
    // is how a drag is sent.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void click(QWidget* target, QPoint at)
{
    sendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
    // No button is held any more once the release arrives, so `buttons` keeps its empty default.
    sendMouse(target, QEvent::MouseButtonRelease, at);
}

// A box whose content asks for the given height.
ui_CollapsibleBox* makeBox(const QString& title, int contentHeight)
{
    // The box is created without a parent; the caller puts it into a widget or a stack, which then
    // owns it.
    auto* box = new ui_CollapsibleBox(title);
    auto* content = new QLabel(QStringLiteral("Content of %1").arg(title));
    content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    content->setMinimumHeight(contentHeight);
    box->setContentWidget(content);
    return box;
}

// Records what a box tells its delegate, and may refuse.
class RecordingDelegate : public ui_CollapsibleBoxDelegate
{
public:
    // The call is recorded before the answer is given, so a refused change still leaves a "should"
    // entry.
    bool collapsibleBoxShouldChangeToSize(ui_CollapsibleBox&, const QSize& size) override
    {
        calls << QStringLiteral("should %1").arg(size.height());
        return !refuse;
    }
    void collapsibleBoxWillChangeToSize(ui_CollapsibleBox&, const QSize& size) override
    {
        calls << QStringLiteral("will %1").arg(size.height());
    }
    void collapsibleBoxDidChangeFromSize(ui_CollapsibleBox&, const QSize& previous) override
    {
        calls << QStringLiteral("did from %1").arg(previous.height());
    }

    QStringList calls;
    bool refuse = false;
};

TEST(TitleCell, DisclosureTriangleSitsAtTheRightEndForEachState)
{
    // The bounds end at x = 188 and the triangle at 174 + 9 = 183, which leaves 5 to the right.
    // Vertically it is centred: (22 - 9) / 2 = 6.5.
    EXPECT_EQ(ui_TitleCell::disclosureRectForBounds(QRectF(12, 0, 176, 22)), QRectF(174, 6.5, 9, 9));

    struct Case
    {
        int state;
        bool mouseIsDown;
        // Compared as a pointer, so triangle() must return the same stored image on each call, not
        // an equal copy.
        const QImage* expected;
    };
    using T = ui_TitleCell::Triangle;
    // The pressed pictures belong to the two resting states. A state that is none of the known
    // ones, here 2, gives no picture.
    const Case cases[] = {
        {ui_TitleCell::Collapsed, false, &ui_TitleCell::triangle(T::Right)},
        {ui_TitleCell::Collapsed, true, &ui_TitleCell::triangle(T::RightPressed)},
        {ui_TitleCell::Expanded, false, &ui_TitleCell::triangle(T::Down)},
        {ui_TitleCell::Expanded, true, &ui_TitleCell::triangle(T::DownPressed)},
        {ui_TitleCell::Transition, false, &ui_TitleCell::triangle(T::RightDown)},
        {2, false, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui_TitleCell::triangleFor(c.state, c.mouseIsDown), c.expected) << c.state << c.mouseIsDown;

    // Five different 9 x 9 pictures with transparent corners.
    QList<QImage> images;
    for (T kind : {T::Right, T::RightPressed, T::Down, T::DownPressed, T::RightDown}) {
        const QImage& image = ui_TitleCell::triangle(kind);
        EXPECT_EQ(image.size(), QSize(9, 9));
        EXPECT_EQ(qAlpha(image.pixel(8, 0)), 0);
        // QImage compares by content, so this catches two kinds drawn alike.
        EXPECT_FALSE(images.contains(image));
        images << image;
    }
}

TEST(CollapsibleBox, TogglesBetweenItsTitleStripAndItsFormerSize)
{
    QWidget parent;
    parent.resize(300, 300);
    ui_CollapsibleBox* box = makeBox(QStringLiteral("Options"), 100);
    box->setParent(&parent);
    box->setGeometry(10, 40, 200, 130);
    RecordingDelegate delegate;
    box->setDelegate(&delegate);
    parent.show();

    // A box starts out expanded, so this request must neither animate nor ask the delegate.
    box->setExpanded(true);
    EXPECT_FALSE(box->isAnimating());
    EXPECT_TRUE(delegate.calls.isEmpty()) << "the current state changes nothing";

    // The second argument turns the animation off, so the final geometry can be checked without
    // waiting.
    box->setExpanded(false, false);
    EXPECT_EQ(box->geometry(), QRect(10, 40, 200, ui_CollapsibleBox::collapsedHeight())) << "top-left kept";
    // Holds the size the box had before its last change, which is the size the next toggle goes
    // to.
    EXPECT_EQ(box->restoreSize(), QSize(200, 130));
    EXPECT_EQ(box->titleCell().state(), ui_TitleCell::Collapsed);
    EXPECT_FALSE(box->contentWidget()->isVisible());
    // The delegate is asked, then told before and after the change. The first two calls carry the
    // new height of 23, the last one the old height of 130.
    EXPECT_EQ(delegate.calls, (QStringList{"should 23", "will 23", "did from 130"}));

    delegate.calls.clear();
    box->setExpanded(true);
    // Without the second argument the change is animated, so the end state is checked after the
    // wait.
    EXPECT_TRUE(box->isAnimating());
    EXPECT_TRUE(box->contentWidget()->isVisible()) << "the content shows while the box opens";
    waitForBox(*box);
    EXPECT_EQ(box->geometry(), QRect(10, 40, 200, 130)) << "the exact former size";
    // The content is inset by 6 on both sides, 200 - 12 = 188, and starts at 22 below the title;
    // 22 + 107 = 129 leaves one pixel at the bottom.
    EXPECT_EQ(box->contentWidget()->geometry(), QRect(6, 22, 188, 107));
    EXPECT_EQ(box->titleCell().state(), ui_TitleCell::Expanded);
    EXPECT_EQ(delegate.calls, (QStringList{"should 130", "will 130", "did from 23"}));

    // A refused change keeps the state and the size to return to.
    delegate.refuse = true;
    box->setExpanded(false);
    EXPECT_TRUE(box->expanded());
    EXPECT_EQ(box->size(), QSize(200, 130));
    // Still the collapsed size left by the expansion above. Had the refused change stored its own
    // size, this would be 200 x 130.
    EXPECT_EQ(box->restoreSize(), QSize(200, 23));
}

TEST(CollapsibleBox, ClickOnTheTitleToggles)
{
    QWidget parent;
    parent.resize(300, 300);
    ui_CollapsibleBox* box = makeBox(QStringLiteral("Options"), 60);
    box->setParent(&parent);
    box->setGeometry(0, 0, 200, 90);
    parent.show();
    // Taken while the box is expanded; the clicks below use this one point.
    const QPoint title = box->titleRect().center();

    click(box, QPoint(100, 50));
    EXPECT_TRUE(box->expanded()) << "a click below the title";

    // The press alone only marks the title as held down. Whether the box toggles is decided at the
    // release, by where the mouse is then.
    sendMouse(box, QEvent::MouseButtonPress, title, Qt::LeftButton);
    EXPECT_TRUE(box->titleCell().mouseIsDown());
    sendMouse(box, QEvent::MouseMove, QPoint(100, 60), Qt::LeftButton);
    sendMouse(box, QEvent::MouseButtonRelease, QPoint(100, 60));
    EXPECT_TRUE(box->expanded()) << "the mouse left the title before it was released";
    // The held-down mark has to go even when the release toggles nothing, or the triangle would
    // stay drawn as pressed.
    EXPECT_FALSE(box->titleCell().mouseIsDown());

    click(box, title);
    EXPECT_FALSE(box->expanded());
    // The logical state is already collapsed while the title still shows the state in between,
    // until the animation ends.
    EXPECT_EQ(box->titleCell().state(), ui_TitleCell::Transition) << "between the two while it closes";
    waitForBox(*box);
    EXPECT_EQ(box->titleCell().state(), ui_TitleCell::Collapsed);
    EXPECT_EQ(box->height(), ui_CollapsibleBox::collapsedHeight());
}

// A window whose stack holds three boxes.
class StackWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&mWindow);
        layout->setContentsMargins(10, 10, 10, 10);
        mStack = new ui_StackView;
        layout->addWidget(mStack);
        mTop = makeBox(QStringLiteral("Size"), 60);
        mMiddle = makeBox(QStringLiteral("Options"), 120);
        mBottom = makeBox(QStringLiteral("Preview"), 80);
        // The order of adding is the order from top to bottom, and the tests rely on mMiddle
        // having a box on either side.
        for (ui_CollapsibleBox* box : {mTop, mMiddle, mBottom})
            mStack->addView(box);
        mStack->resize(260, mStack->sizeHint().height());
        // The layout's margins of 10 on each side account for the extra 20 in both directions: 260
        // + 20 = 280 wide.
        mWindow.setGeometry(100, 80, 280, mStack->height() + 20);
        mWindow.show();
        // Lets the layout settle, so that the tests read final positions from the start.
        QCoreApplication::processEvents();
    }

    QWidget mWindow;
    // Plain pointers: the layout puts the stack into mWindow, which deletes it as its child.
    ui_StackView* mStack = nullptr;
    ui_CollapsibleBox* mTop = nullptr;
    ui_CollapsibleBox* mMiddle = nullptr;
    ui_CollapsibleBox* mBottom = nullptr;
};

TEST_F(StackWindow, BoxesBelowMoveWithTheWindowsBottomEdge)
{
    EXPECT_EQ(mMiddle->delegate(), mStack);
    const QRect top = mTop->geometry();
    const QRect middle = mMiddle->geometry();
    const QRect bottom = mBottom->geometry();
    const QRect window = mWindow.geometry();
    // QRect::bottom() is the last row inside the rectangle, so the next free row is one further
    // down, before the spacing is added.
    ASSERT_EQ(middle.top(), top.bottom() + 1 + ui_StackView::kSpacing);
    EXPECT_TRUE(mWindow.grab().save(pwtest::outputPath("editors/stack-expanded.png")));

    mMiddle->setExpanded(false);
    waitForBox(*mMiddle);
    QCoreApplication::processEvents();
    // Negative here, since the box shrinks. The same difference must appear in the box's height,
    // the lower box's position and the window's height.
    const int dh = ui_CollapsibleBox::collapsedHeight() - middle.height();
    EXPECT_EQ(mTop->geometry(), top) << "a box above keeps its place";
    EXPECT_EQ(mMiddle->geometry(), QRect(middle.topLeft(), QSize(middle.width(), middle.height() + dh)));
    EXPECT_EQ(mBottom->geometry(), bottom.translated(0, dh)) << "a box below moves up with the bottom edge";
    EXPECT_EQ(mWindow.geometry(), QRect(window.topLeft(), window.size() + QSize(0, dh)));
    EXPECT_TRUE(mWindow.grab().save(pwtest::outputPath("editors/stack-collapsed.png")));

    // Opening again, this time without animation, must restore the four rectangles exactly; a
    // rounding error in either direction would show here.
    mMiddle->setExpanded(true, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(mTop->geometry(), top);
    EXPECT_EQ(mMiddle->geometry(), middle);
    EXPECT_EQ(mBottom->geometry(), bottom);
    EXPECT_EQ(mWindow.geometry(), window);
}

TEST_F(StackWindow, AWindowNearTheScreensBottomRisesAsItGrows)
{
    mMiddle->setExpanded(false, false);
    QCoreApplication::processEvents();
    const QRect screen = mWindow.screen()->availableGeometry();
    const QRect collapsed = mWindow.geometry();
    // Leaves 10 free pixels below the window: with the screen's last row at 599 and a height of
    // 200, the top goes to 390 and the window ends at row 589.
    mWindow.move(collapsed.left(), screen.bottom() + 1 - collapsed.height() - 10);
    QCoreApplication::processEvents();
    const QRect before = mWindow.geometry();

    mMiddle->setExpanded(true);
    waitForBox(*mMiddle);
    QCoreApplication::processEvents();
    const QRect after = mWindow.geometry();
    // The box grows by more than the 10 pixels left, since its content alone asks for 120, so the
    // window has to move up as well as grow.
    EXPECT_EQ(after.size(),
              before.size() + QSize(0, mMiddle->height() - ui_CollapsibleBox::collapsedHeight()));
    EXPECT_EQ(after.bottom(), screen.bottom()) << "moved up just enough";
}

TEST(StackView, ConstrainsFramesToTheScreenAndComparesOrigins)
{
    const QRect screen(0, 0, 800, 600);
    struct Case
    {
        QRect frame;
        QRect expected;
    };
    // A frame that fits stays. One from 500 to 700 on a screen of 600 moves up to 400 with its
    // size kept. One of 700 in height cannot fit by moving, so it starts at 0 and is cut to 600.
    const Case cases[] = {
        {{100, 100, 300, 200}, {100, 100, 300, 200}},
        {{100, 500, 300, 200}, {100, 400, 300, 200}},
        {{100, 50, 300, 700}, {100, 0, 300, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui_StackView::constrainFrameToScreen(c.frame, screen), c.expected) << c.frame.y();

    QWidget window;
    auto* a = new QWidget(&window);
    auto* b = new QWidget(&window);
    a->move(10, 20);
    b->move(30, 40);
    // The result is 1 when the first widget has the smaller coordinate, -1 when it has the larger
    // one and 0 when they are equal. Here a is at (10, 20) and b at (30, 40).
    EXPECT_EQ(ui_StackView::originYCompare(*a, *b), 1) << "b lies lower";
    EXPECT_EQ(ui_StackView::originYCompare(*b, *a), -1);
    EXPECT_EQ(ui_StackView::originXCompare(*a, *a), 0);
    EXPECT_EQ(ui_StackView::originXCompare(*b, *a), -1);
}

// A 2-column, 3-row table showing in a window, with what it told.
class MouseTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mModel.setRowCount(3);
        mModel.setColumnCount(2);
        // The model takes the row first, but the cell text is written column first, like the
        // signals' arguments. "1,0" is therefore column 1, row 0.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                mModel.setItem(row, column, new QStandardItem(QStringLiteral("%1,%2").arg(column).arg(row)));
        mTable.setModel(&mModel);
        mTable.resize(300, 200);
        // The table has to be showing for visualRect() to give the places the mouse events are
        // sent to.
        mTable.show();
        QObject::connect(&mTable, &ui_TableView::mouseEntered, [this] { mTold << "entered"; });
        QObject::connect(&mTable, &ui_TableView::mouseExited, [this] { mTold << "exited"; });
        QObject::connect(
            &mTable, &ui_TableView::mouseOverCell, [this](const QModelIndex& cell, int c, int r) {
                mTold << QStringLiteral("over %1 %2 %3").arg(c).arg(r).arg(cell.data().toString());
            });
        QObject::connect(
            &mTable, &ui_TableView::didClickOnCell, [this](const QModelIndex& cell, int c, int r) {
                mTold << QStringLiteral("click %1 %2 %3").arg(c).arg(r).arg(cell.data().toString());
            });
    }

    QPoint centreOf(int column, int row) const
    {
        // Takes the column first, as the signals do, and swaps the two for the model's index().
        return mTable.visualRect(mModel.index(row, column)).center();
    }

    void enterAndLeave(QEvent::Type type)
    {
        // Sent to the viewport, the same widget that gets the mouse events, since a table view's
        // cells lie there.
        QEvent event(type);
        QCoreApplication::sendEvent(mTable.viewport(), &event);
    }

    QStandardItemModel mModel;
    // Declared after the model, so it is destroyed first and does not outlive the data it shows.
    ui_TableView mTable;
    QStringList mTold;
};

TEST_F(MouseTable, TellsEachCellUnderTheMouseOnce)
{
    QWidget* viewport = mTable.viewport();
    enterAndLeave(QEvent::Enter);
    sendMouse(viewport, QEvent::MouseMove, centreOf(1, 0));
    // Two pixels to the right and one down is still the same cell, so this move adds no second
    // "over 1 0" entry.
    sendMouse(viewport, QEvent::MouseMove, centreOf(1, 0) + QPoint(2, 1));
    EXPECT_EQ(mTable.mouseOverIndexPath(), ui_IndexPath(1, 0));
    sendMouse(viewport, QEvent::MouseMove, centreOf(1, 1));
    // Left of the viewport: the remembered cell is cleared, and nothing is added to the list.
    sendMouse(viewport, QEvent::MouseMove, QPoint(-5, 10));
    EXPECT_TRUE(mTable.mouseOverIndexPath().isEmpty()) << "outside the visible part";
    // A press and a release without a move, so a click is told but no "over" for that cell.
    click(viewport, centreOf(0, 2));
    enterAndLeave(QEvent::Leave);
    EXPECT_EQ(mTold, (QStringList{"entered", "over 1 0 1,0", "over 1 1 1,1", "click 0 2 0,2", "exited"}));
    EXPECT_EQ(mTable.selectionModel()->currentIndex(), mModel.index(2, 0)) << "the table's own click first";
}

TEST_F(MouseTable, DisabledTableTellsNothing)
{
    // The same kinds of events as in the test above, but on a disabled table, must leave the list
    // empty, entering and leaving included.
    mTable.setEnabled(false);
    QWidget* viewport = mTable.viewport();
    enterAndLeave(QEvent::Enter);
    sendMouse(viewport, QEvent::MouseMove, centreOf(0, 0));
    click(viewport, centreOf(0, 1));
    enterAndLeave(QEvent::Leave);
    EXPECT_TRUE(mTold.isEmpty()) << mTold.join(", ").toStdString();
}

TEST_F(MouseTable, CellsOutsideTheColumnsAreReported)
{
    // Created before the calls, so that it catches what they log.
    ErrorLogCapture log;
    EXPECT_EQ(mTable.cellAtColumn(1, 2), mModel.index(2, 1));
    EXPECT_EQ(log.count(), 0u);
    // With two columns, 0 and 1 are valid. Columns 2 and -1 each give an invalid index and one log
    // entry, two in total.
    EXPECT_FALSE(mTable.cellAtColumn(2, 0).isValid());
    EXPECT_FALSE(mTable.cellAtColumn(-1, 0).isValid());
    EXPECT_EQ(log.count(), 2u);
}

} // namespace
