/*
 * Checks the pieces that windows without a system border are made of: unwrapping a selection
 * proxy, focus and closing decided by a delegate, a view painted from nine pictures, and resizing
 * about the centre. SelectionProxy and Answers play the other side of those interfaces, while
 * CenterResizableWindowTest swaps the picture source so that grip and close button have known
 * pictures. The sizing rule is checked first as plain arithmetic in centeredResizeFrame and then
 * through mouse events on a shown window. Delegates are handed over as plain pointers, so the
 * tests detach them before their locals go.
 */
#include <gtest/gtest.h>

#include <optional>

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "editors/ns_ObjectExt.h"
#include "editors/ui_BorderlessWindow.h"
#include "editors/ui_BundleImage.h"
#include "editors/ui_CRBWImageView.h"
#include "editors/ui_CenterResizableBorderlessWindow.h"
#include "editors/ui_NinePartTexturedView.h"
#include "support/TestSupport.h"

namespace {

// Stands for what a controller hands out as its selection.
class SelectionProxy : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* self READ self)

public:
    explicit SelectionProxy(QObject* held) : mHeld(held) {}
    // The Q_PROPERTY makes "self" readable by name on a bare QObject pointer. Since the Q_OBJECT
    // class sits in a .cpp file, the .moc has to be included at the end.
    QObject* self() const { return mHeld; }

private:
    // Not owned: the tests pass the addresses of locals, which must not be deleted from here.
    QObject* mHeld;
};

// A delegate whose answers the test sets. An empty optional means no opinion and leaves the window
// to its own rule, which is not the same as false; all three start out empty.
class Answers : public ui_BorderlessWindowDelegate
{
public:
    std::optional<bool> key;
    std::optional<bool> main;
    std::optional<bool> close;
    std::optional<bool> windowCanBecomeKeyWindow(const ui_BorderlessWindow&) const override { return key; }
    std::optional<bool> windowCanBecomeMainWindow(const ui_BorderlessWindow&) const override { return main; }
    std::optional<bool> windowShouldClose(ui_BorderlessWindow&) override { return close; }
};

QPixmap solid(QSize size, QColor colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

TEST(ObjectExt, UnwrapsASelectionProxyToTheObjectOfTheClass)
{
    QObject plain;
    QLabel label;
    SelectionProxy proxyOfLabel(&label);
    SelectionProxy proxyOfPlain(&plain);
    const struct
    {
        QObject* given;
        QObject* expected;
    } cases[] = {
        {&label, &label},               // already of the class
        {&proxyOfLabel, &label},        // the proxy's single selected object
        {&proxyOfPlain, &proxyOfPlain}, // held object of another class: the proxy itself
        {&plain, &plain},               // no "self" at all
        {nullptr, nullptr},
    };
    // This form takes the class at run time and returns a plain QObject, so it can hand back the
    // given object when nothing fits.
    for (const auto& c : cases)
        EXPECT_EQ(ns_ObjectExt::unwrapControllerProxyForClass(c.given, QLabel::staticMetaObject), c.expected);
    // The typed form returns a QLabel pointer and cannot fall back to the proxy: where the held
    // object is of another class it gives null instead of its argument.
    EXPECT_EQ(ns_ObjectExt::unwrapControllerProxyForClass<QLabel>(&proxyOfLabel), &label);
    EXPECT_EQ(ns_ObjectExt::unwrapControllerProxyForClass<QLabel>(&proxyOfPlain), nullptr);
}

TEST(BorderlessWindow, HasNoBorderAndLetsItsDelegateDecideAboutFocus)
{
    // The flags passed in ask for a title bar; the frameless hint has to be set all the same.
    ui_BorderlessWindow window(nullptr, Qt::Window | Qt::WindowTitleHint);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    // A combo box accepts the focus by default, so the NoFocus expected further down must come
    // from the window.
    auto* popup = new QComboBox;
    window.setContentView(popup);
    EXPECT_EQ(window.contentView(), popup);

    // Alone it answers as a window without a border does: neither key nor main.
    EXPECT_FALSE(window.canBecomeKeyWindow());
    EXPECT_FALSE(window.canBecomeMainWindow());
    Answers answers;
    window.setDelegate(&answers);
    EXPECT_FALSE(window.canBecomeKeyWindow()) << "a delegate without an answer changes nothing";
    answers.key = true;
    answers.main = true;
    EXPECT_TRUE(window.canBecomeKeyWindow());
    EXPECT_TRUE(window.canBecomeMainWindow());

    // A delegate that answers no keeps the panel's controls from taking the focus.
    answers.key = false;
    // The answer is changed before the window is shown and its effects are read afterwards: the
    // control refuses the focus, and showing the window does not activate it.
    window.show();
    EXPECT_EQ(popup->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    // The delegate was declared after the window and is destroyed first, so the window must let go
    // of it here.
    window.setDelegate(nullptr);
}

TEST(NinePartTexturedView, PaintsCornersEdgesAndFillOverTheWholeRectangle)
{
    // A different colour for each element index, so a probed pixel tells which picture was drawn
    // there.
    const QColor colours[] = {Qt::red,    Qt::green,   Qt::blue,      Qt::cyan, Qt::magenta,
                              Qt::yellow, Qt::darkRed, Qt::darkGreen, Qt::gray};
    QList<QPixmap> elements;
    for (int i = 0; i < ui_NinePartTexturedView::kElementCount; ++i) {
        // Indices run clockwise from the top-left corner, with corners even and edges odd. The
        // centre is 8, which is even too, so it has to be ruled out by name.
        const bool corner = i % 2 == 0 && i != ui_NinePartTexturedView::kCenterFill;
        const QSize size = corner ? QSize(4, 3) : QSize(1, 1);
        // Corners are 4 by 3, the top and bottom edges 1 by 3 and the side edges 4 by 1, so the
        // thicknesses agree. The edges must be extended to close the gaps: at a width of 40 the
        // top one covers 40 - 2 * 4 = 32 pixels.
        elements.append(solid(
            i == ui_NinePartTexturedView::kTopEdge || i == ui_NinePartTexturedView::kBottomEdge ? QSize(1, 3)
            : i == ui_NinePartTexturedView::kLeftEdge || i == ui_NinePartTexturedView::kRightEdge
                ? QSize(4, 1)
                : size,
            colours[i]));
    }
    ui_NinePartTexturedView view;
    EXPECT_FALSE(view.isOpaque());
    view.resize(40, 30);
    view.setUiElements(elements);
    EXPECT_EQ(view.uiElements().size(), 9);
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so a pixel the view does not paint
    // stays transparent; the alpha checks below rely on that.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The top-left corner covers x 0 to 3 and y 0 to 2; the right and bottom parts begin at x 36
    // and y 27. The last probe, (5, 4), lies just inside the centre and shows that the fill
    // reaches up to the corner's neighbourhood.
    const struct
    {
        QPoint at;
        int element;
    } probes[] = {{{1, 1}, 0},   {{20, 1}, 1}, {{38, 1}, 2}, {{38, 15}, 3}, {{38, 28}, 4},
                  {{20, 28}, 5}, {{1, 28}, 6}, {{1, 15}, 7}, {{20, 15}, 8}, {{5, 4}, 8}};
    for (const auto& probe : probes)
        EXPECT_EQ(image.pixelColor(probe.at), colours[probe.element]) << probe.at.x() << "," << probe.at.y();

    // Eight images or none draw nothing.
    for (const qsizetype count : {qsizetype(8), qsizetype(0)}) {
        view.setUiElements(elements.mid(0, count));
        // Wipes the previous drawing, which would otherwise still be there and fail the checks for
        // an empty picture.
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(image.pixelColor(20, 15).alpha(), 0) << count;
        EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << count;
    }
}

TEST(CenterResizableBorderlessWindow, ResizesAboutItsCentreWithinItsLimits)
{
    // The centre is (200, 150) and opposite sides move by the drag, so (10, 4) gives 200 + 20 =
    // 220 by 100 + 8 = 108 at (90, 96). A limited size is placed about the same centre: 240 by 120
    // starts at (200 - 120, 150 - 60) = (80, 90). Dragging by 0.5 spans 99.5 to 300.5, widened to
    // 99 and 301, hence the width 202.
    const QRect start(100, 100, 200, 100);
    const QSize minimum(100, 60);
    const QSize maximum(240, 120);
    const struct
    {
        QPointF drag; // from the grip, right and down positive
        QRect expected;
    } cases[] = {
        {{10, 4}, {90, 96, 220, 108}},     // grows by twice the drag, centre kept
        {{-10, -4}, {110, 104, 180, 92}},  // shrinks the same way
        {{50, 50}, {80, 90, 240, 120}},    // stops at the maximum on both sides
        {{-80, -80}, {150, 120, 100, 60}}, // and at the minimum
        {{0.5, 0}, {99, 100, 202, 100}},   // a fractional step takes the whole pixels around it
    };
    // The bottom-right corner of the start frame, where the grip sits.
    const QPointF grab(300, 200);
    for (const auto& c : cases)
        EXPECT_EQ(ui_CenterResizableBorderlessWindow::centeredResizeFrame(start, grab, grab + c.drag, minimum,
                                                                          maximum),
                  c.expected)
            << c.drag.x() << "," << c.drag.y();
}

class CenterResizableWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Any name other than these two gets a null pixmap.
        images.emplace([](const QString& name) {
            if (name == QLatin1String(ui_CenterResizableBorderlessWindow::kCRBWResizeGrabImageName))
                return solid({12, 12}, Qt::white);
            if (name == QLatin1String(ui_CenterResizableBorderlessWindow::kCRBWCloseButtonImageName))
                return solid({14, 14}, Qt::lightGray);
            return QPixmap();
        });
    }

    // Pictures of the test's own in place of the bundle's, for as long as it holds some.
    std::optional<pf::ServiceOverride<ui_BundleImage::Source>> images;

    // Searches children at any depth and returns the first one with the tag, or null, so a test
    // can tell an absent element from a present one.
    static QWidget* tagged(QWidget& window, int tag)
    {
        for (QWidget* child : window.findChildren<QWidget*>()) {
            if (ui_CenterResizableBorderlessWindow::tagOf(child) == tag)
                return child;
        }
        return nullptr;
    }
};

TEST_F(CenterResizableWindowTest, StyleBitsChooseTheGripAndTheCloseButton)
{
    const struct
    {
        int mask;
        bool grip;
        bool close;
    } cases[] = {
        {ui_CenterResizableBorderlessWindow::kClosableWindowMask, false, true},
        {ui_CenterResizableBorderlessWindow::kResizableWindowMask, true, false},
        {ui_CenterResizableBorderlessWindow::kClosableWindowMask |
             ui_CenterResizableBorderlessWindow::kResizableWindowMask,
         true, true},
        {0, false, false},
    };
    for (const auto& c : cases) {
        ui_CenterResizableBorderlessWindow window(c.mask, nullptr);
        window.resize(200, 100);
        window.setContentView(new QWidget);
        EXPECT_EQ(tagged(window, ui_CenterResizableBorderlessWindow::kResizeGripTag) != nullptr, c.grip)
            << c.mask;
        EXPECT_EQ(tagged(window, ui_CenterResizableBorderlessWindow::kCloseButtonTag) != nullptr, c.close)
            << c.mask;
        // With no delegate this window may still become key, unlike a plain ui_BorderlessWindow,
        // which answers no to both questions.
        EXPECT_TRUE(window.canBecomeKeyWindow());
        EXPECT_FALSE(window.canBecomeMainWindow());
    }

    // Without the pictures the window works without its elements.
    images.emplace([](const QString&) { return QPixmap(); });
    // A window built without a mask has both elements, as the drag test shows, so their absence
    // here comes from the null pictures.
    ui_CenterResizableBorderlessWindow bare;
    bare.setContentView(new QWidget);
    EXPECT_FALSE(tagged(bare, ui_CenterResizableBorderlessWindow::kResizeGripTag));
    EXPECT_FALSE(tagged(bare, ui_CenterResizableBorderlessWindow::kCloseButtonTag));
}

TEST_F(CenterResizableWindowTest, DraggingTheGripResizesAboutTheCentre)
{
    // The bundle's own grip and close button.
    images.reset();
    const QSize gripSize =
        ui_BundleImage::named(
            QString::fromLatin1(ui_CenterResizableBorderlessWindow::kCRBWResizeGrabImageName))
            .size();
    const QSize closeSize =
        ui_BundleImage::named(
            QString::fromLatin1(ui_CenterResizableBorderlessWindow::kCRBWCloseButtonImageName))
            .size();
    // The expected positions below are worked out from these sizes, so a picture that cannot be
    // loaded ends the test here.
    ASSERT_FALSE(gripSize.isEmpty());
    ASSERT_FALSE(closeSize.isEmpty());
    ui_CenterResizableBorderlessWindow window;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* label = new QLabel(QStringLiteral("Heads-up"));
    label->setStyleSheet(QStringLiteral("color: white"));
    layout->addWidget(label);
    window.setContentView(content);
    window.setGeometry(200, 150, 240, 120);
    window.setMaximumSize(300, 140);
    window.show();
    // Lets pending show and layout events run before the geometries of the children are read.
    QApplication::processEvents();

    QWidget* grip = tagged(window, ui_CenterResizableBorderlessWindow::kResizeGripTag);
    ASSERT_TRUE(grip);
    EXPECT_EQ(grip->geometry(), QRect(QPoint(240 - gripSize.width(), 120 - gripSize.height()), gripSize))
        << "at the bottom-right corner";
    QWidget* close = tagged(window, ui_CenterResizableBorderlessWindow::kCloseButtonTag);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->geometry(), QRect(QPoint(closeSize.width() / 2, closeSize.height() / 2), closeSize))
        << "half a button in from the top-left";
    EXPECT_TRUE(window.grab().save(pwtest::outputPath(QStringLiteral("editors/heads-up-window.png"))));

    int started = 0;
    int ended = 0;
    QObject::connect(&window, &ui_CenterResizableBorderlessWindow::willStartLiveResize, [&] { ++started; });
    QObject::connect(&window, &ui_CenterResizableBorderlessWindow::didEndLiveResize, [&] { ++ended; });

    // The press on the grip goes on to the window, which starts the resize.
    const QPointF inGrip(6, 6);
    // Taken in global coordinates before anything moves: the window shifts left and up as it
    // grows, so a local point would not stay comparable from one event to the next.
    const QPointF from = grip->mapToGlobal(inGrip);
    QMouseEvent press(QEvent::MouseButtonPress, inGrip, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &press);
    EXPECT_TRUE(window.isResizeActive());
    EXPECT_EQ(window.resizeFrame(), QRect(200, 150, 240, 120));
    // Each step is measured from the press point, not from the step before, so the amounts are
    // total drags. On a release the button is already gone from the held buttons, as in a real Qt
    // event.
    const auto drag = [&](QEvent::Type type, QPointF by) {
        const QPointF global = from + by;
        QMouseEvent event(type, window.mapFromGlobal(global), global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    };
    // The centre is (320, 210), and the size becomes 240 + 2 * 10 = 260 by 120 + 2 * 4 = 128.
    drag(QEvent::MouseMove, {10, 4});
    EXPECT_EQ(window.geometry(), QRect(190, 146, 260, 128));
    // Unlimited, this drag would give 400 by 280; held to 300 by 140 the frame starts at (320 -
    // 150, 210 - 70) = (170, 140).
    drag(QEvent::MouseMove, {80, 80});
    EXPECT_EQ(window.geometry(), QRect(170, 140, 300, 140)) << "the maximum holds on both sides";
    drag(QEvent::MouseButtonRelease, {80, 80});
    EXPECT_FALSE(window.isResizeActive());
    // One pair of signals for the whole drag, however many moves lie between press and release.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    QApplication::processEvents();
    // QRect counts its bottom-right as the last pixel inside, hence 299 and 139 in a window of 300
    // by 140.
    EXPECT_EQ(grip->geometry().bottomRight(), QPoint(299, 139)) << "the grip follows the corner";
}

TEST_F(CenterResizableWindowTest, CloseAsksTheDelegateFirst)
{
    ui_CenterResizableBorderlessWindow window;
    window.setContentView(new QWidget);
    Answers answers;
    answers.close = false;
    window.setDelegate(&answers);
    window.show();
    auto* close =
        qobject_cast<QToolButton*>(tagged(window, ui_CenterResizableBorderlessWindow::kCloseButtonTag));
    ASSERT_TRUE(close);
    close->click();
    EXPECT_TRUE(window.isVisible()) << "the delegate said no";
    // Emptied rather than set to true, so that the window's own default is what closes it.
    answers.close.reset();
    close->click();
    EXPECT_FALSE(window.isVisible()) << "without an answer the window agrees";
    window.setDelegate(nullptr);
}

} // namespace

#include "ui_WindowChromeTest.moc"
