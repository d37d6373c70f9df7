/*
 * Builds a rounded dark window whose grip and close button are children of the content view, known
 * by a tag property. A press on the grip is ignored there and climbs to the window, which records
 * the starting frame and mouse position; each move computes a new frame from those two, and the
 * release ends the gesture. A left press elsewhere on a top-level window is offered to the window
 * system as a move. An event filter on the content view keeps the grip in its corner.
 */
#include "editors/ui_CenterResizableBorderlessWindow.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

#include "editors/ui_BundleImage.h"
#include "editors/ui_CRBWImageView.h"
#include "foundation/CReportError.h"

namespace {

constexpr char kTagProperty[] = "uiTag";
constexpr double kCornerRadius = 6.0;

} // namespace

ui_CenterResizableBorderlessWindow::ui_CenterResizableBorderlessWindow(QWidget* parent)
    : ui_CenterResizableBorderlessWindow(kClosableWindowMask | kResizableWindowMask, parent)
{}

// Without a parent it is a top-level tool window; with one it gets no window type and lies inside
// the parent as a child.
ui_CenterResizableBorderlessWindow::ui_CenterResizableBorderlessWindow(int styleMask, QWidget* parent)
    : ui_BorderlessWindow(parent, parent ? Qt::WindowFlags() : Qt::WindowFlags(Qt::Tool))
{
    initFlagsWithStyleMask(styleMask);
    initDefaults();
}

ui_CenterResizableBorderlessWindow::~ui_CenterResizableBorderlessWindow() = default;

void ui_CenterResizableBorderlessWindow::initFlagsWithStyleMask(int styleMask)
{
    // The default mask is 2 | 8 = 10, which sets both; 2 alone gives a close button and no grip.
    mIsClosable = (styleMask & kClosableWindowMask) != 0;
    mIsSizable = (styleMask & kResizableWindowMask) != 0;
    mIsResizingActive = false;
}

void ui_CenterResizableBorderlessWindow::initDefaults()
{
    setWindowOpacity(1.0);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // The base constructor applied its own answer, no focus, since this class's overrides were not
    // yet in force. Run here, the call sees canBecomeKeyWindow() as true and lifts that; the next
    // line then replaces the NoFocus policy, which the call does not restore.
    applyFocusAcceptance();
    setFocusPolicy(Qt::ClickFocus);
}

// Geometry of the resize

QRect ui_CenterResizableBorderlessWindow::centeredResizeFrame(const QRect& start, const QPointF& grab,
                                                              const QPointF& now, const QSize& minimum,
                                                              const QSize& maximum)
{
    // Each side moves by the full drag, so the size changes by twice that; hence the halves in the
    // bounds. With a width of 200 and a minimum of 120, dx stops at -40.
    double dx = now.x() - grab.x();
    double dy = now.y() - grab.y();
    // Raised to the lower bound first, then lowered to the upper one.
    dx = std::max(dx, (minimum.width() - start.width()) * 0.5);
    dx = std::min(dx, (maximum.width() - start.width()) * 0.5);
    dy = std::max(dy, (minimum.height() - start.height()) * 0.5);
    dy = std::min(dy, (maximum.height() - start.height()) * 0.5);
    // A 200 x 100 start at 100, 100 dragged by 10.5, 5 gives edges 89.5, 95, 310.5 and 205,
    // rounded outward to 89, 95, 311 and 205: a frame of 222 x 110 at 89, 95.
    const QRectF grown = QRectF(start).adjusted(-dx, -dy, dx, dy);
    // The smallest whole-pixel rectangle holding it.
    const double left = std::floor(grown.left());
    const double top = std::floor(grown.top());
    const double right = std::ceil(grown.right());
    const double bottom = std::ceil(grown.bottom());
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

// The content view and its elements

void ui_CenterResizableBorderlessWindow::setContentView(QWidget* view)
{
    if (QWidget* old = contentView())
        old->removeEventFilter(this);
    ui_BorderlessWindow::setContentView(view);
    if (view)
        initContentView();
}

void ui_CenterResizableBorderlessWindow::initContentView()
{
    QWidget* view = contentView();
    // The window paints the dark rounded background; the view stays clear over it.
    view->setAttribute(Qt::WA_TranslucentBackground);
    view->setAutoFillBackground(false);
    view->installEventFilter(this);
    if (mIsSizable)
        addResizeUIElementToView(view);
    if (mIsClosable)
        addCloseUIElementToView(view);
}

int ui_CenterResizableBorderlessWindow::tagOf(const QWidget* widget)
{
    return widget ? widget->property(kTagProperty).toInt() : 0;
}

bool ui_CenterResizableBorderlessWindow::addResizeUIElementToView(QWidget* view)
{
    const QPixmap image = ui_BundleImage::named(QLatin1StringView(kCRBWResizeGrabImageName));
    // Checked before anything is created, so a failure leaves the view as it was.
    if (!view || image.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    auto* grip = new ui_CRBWImageView(view);
    grip->setPixmap(image);
    // The logical size: a 32-pixel image with a device pixel ratio of 2 makes a grip 16 wide.
    grip->setFixedSize(image.deviceIndependentSize().toSize());
    grip->setProperty(kTagProperty, kResizeGripTag);
    grip->setCursor(Qt::SizeFDiagCursor);
    grip->show();
    placeResizeGrip();
    return true;
}

bool ui_CenterResizableBorderlessWindow::addCloseUIElementToView(QWidget* view)
{
    const QPixmap image = ui_BundleImage::named(QLatin1StringView(kCRBWCloseButtonImageName));
    if (!view || image.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // A 15 x 15 image puts the button at 7, 7: floor(7.5) across and floor(22.5) - 15 down.
    const QSizeF size = image.deviceIndependentSize();
    auto* button = new QToolButton(view);
    button->setIcon(QIcon(image));
    button->setIconSize(size.toSize());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    button->setProperty(kTagProperty, kCloseButtonTag);
    // Half a button in from the top-left corner; it stays there as the window resizes.
    button->setGeometry(int(std::floor(size.width() * 0.5)),
                        int(std::floor(size.height() * 1.5) - size.height()), int(size.width()),
                        int(size.height()));
    connect(button, &QToolButton::clicked, this, &ui_CenterResizableBorderlessWindow::performClose);
    button->show();
    return true;
}

void ui_CenterResizableBorderlessWindow::placeResizeGrip()
{
    QWidget* view = contentView();
    if (!view)
        return;
    // At the bottom-right corner, whatever the size.
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (tagOf(child) == kResizeGripTag)
            child->move(view->width() - child->width(), view->height() - child->height());
    }
}

bool ui_CenterResizableBorderlessWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == contentView() && event->type() == QEvent::Resize)
        placeResizeGrip();
    return ui_BorderlessWindow::eventFilter(watched, event);
}

void ui_CenterResizableBorderlessWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.85f));
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}

// The resize gesture

void ui_CenterResizableBorderlessWindow::mousePressEvent(QMouseEvent* event)
{
    // The grip passes its press up, so the window has to ask which child lies under the mouse.
    const QWidget* hit = childAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && tagOf(hit) == kResizeGripTag) {
        beginResizeWithEvent(event->globalPosition());
        event->accept();
        return;
    }
    // Moved by its background.
    if (event->button() == Qt::LeftButton && isWindow() && windowHandle() &&
        windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    event->ignore();
}

void ui_CenterResizableBorderlessWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!mIsResizingActive) {
        event->ignore();
        return;
    }
    resizeWithEvent(event->globalPosition());
    event->accept();
}

void ui_CenterResizableBorderlessWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mIsResizingActive) {
        event->ignore();
        return;
    }
    endResizeWithEvent();
    event->accept();
}

void ui_CenterResizableBorderlessWindow::beginResizeWithEvent(const QPointF& globalPosition)
{
    // Both values stay fixed for the whole gesture: steps are measured from the start, so rounding
    // does not add up. They are set before setResizeActive(), whose signal's listeners can then
    // read them.
    mResizeFrame = geometry();
    mResizeGrabLocation = globalPosition;
    setResizeActive(true);
}

void ui_CenterResizableBorderlessWindow::resizeWithEvent(const QPointF& globalPosition)
{
    // Only the difference of the two global positions counts, so this also works for a child,
    // whose geometry is in its parent's coordinates.
    setGeometry(
        centeredResizeFrame(mResizeFrame, mResizeGrabLocation, globalPosition, minimumSize(), maximumSize()));
}

void ui_CenterResizableBorderlessWindow::endResizeWithEvent()
{
    setResizeActive(false);
}

void ui_CenterResizableBorderlessWindow::setResizeActive(bool active)
{
    // A repeated value emits nothing, so start and end signals alternate.
    if (active == mIsResizingActive)
        return;
    mIsResizingActive = active;
    if (active)
        emit willStartLiveResize();
    else
        emit didEndLiveResize();
}

void ui_CenterResizableBorderlessWindow::performClose()
{
    std::optional<bool> answer;
    if (delegate())
        answer = delegate()->windowShouldClose(*this);
    // A delegate's false keeps the window open even where windowShouldClose() says true; the
    // window's own answer counts when the delegate has none.
    if (answer ? *answer : windowShouldClose())
        close();
}
