/*
 * Sets up a frameless widget filled by one content view. Whether it may take the focus comes from
 * the platform method, then from the delegate if that gives an answer, and applyFocusAcceptance()
 * turns the result into attributes, a window flag and focus policies. It runs at construction, on
 * a change of delegate and at each show, because the answer or the set of children can differ by
 * then.
 */
#include "editors/ui_BorderlessWindow.h"

#include <QShowEvent>
#include <QVBoxLayout>

ui_BorderlessWindow::ui_BorderlessWindow(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::FramelessWindowHint)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Virtual calls made here reach this class's versions, so a subclass with other answers must
    // apply them again.
    applyFocusAcceptance();
}

ui_BorderlessWindow::~ui_BorderlessWindow() = default;

void ui_BorderlessWindow::setDelegate(ui_BorderlessWindowDelegate* delegate)
{
    mDelegate = delegate;
    applyFocusAcceptance();
}

bool ui_BorderlessWindow::canBecomeKeyWindow() const
{
    bool answer = platformCanBecomeKeyWindow();
    if (mDelegate) {
        if (const std::optional<bool> asked = mDelegate->windowCanBecomeKeyWindow(*this))
            answer = *asked;
    }
    return answer;
}

bool ui_BorderlessWindow::canBecomeMainWindow() const
{
    bool answer = platformCanBecomeMainWindow();
    if (mDelegate) {
        if (const std::optional<bool> asked = mDelegate->windowCanBecomeMainWindow(*this))
            answer = *asked;
    }
    return answer;
}

void ui_BorderlessWindow::setContentView(QWidget* view)
{
    if (view == mContentView)
        return;
    // The QPointer turns null if the view was deleted elsewhere, and deleting null does nothing.
    delete mContentView;
    mContentView = view;
    if (view)
        layout()->addWidget(view);
}

void ui_BorderlessWindow::showEvent(QShowEvent* event)
{
    applyFocusAcceptance();
    QWidget::showEvent(event);
}

void ui_BorderlessWindow::applyFocusAcceptance()
{
    const bool key = canBecomeKeyWindow();
    setAttribute(Qt::WA_ShowWithoutActivating, !key);
    // Changing the flags of a shown window would hide it.
    if (isWindow() && !isVisible())
        setWindowFlag(Qt::WindowDoesNotAcceptFocus, !key);
    if (key)
        return;
    setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
}
