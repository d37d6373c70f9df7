/*
 * Shows a picture in one shared window between beginSplashWithImage() and endSplash(). While it
 * exists, the window watches the events of the whole application and hides itself when a modal
 * window appears.
 */
#include "app/SplashWindow.h"

#include <memory>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "foundation/cf_Failure.h"
#include "widgets/WindowPlacement.h"

namespace {

std::unique_ptr<SplashWindow>& SharedSplash()
{
    static std::unique_ptr<SplashWindow> splash;
    return splash;
}

} // namespace

SplashWindow::SplashWindow(const QPixmap& image)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QLabel(this);
    view->setPixmap(image);
    layout->addWidget(view);
    // Uses the size in logical units: an 800 by 600 pixel image with ratio 2 gives 400 by 300.
    // Centring needs this size, so it follows.
    setFixedSize(image.deviceIndependentSize().toSize());
    pf::centreOnScreen(*this);
    qApp->installEventFilter(this);
}

// Hiding does not end the splash: shared() still returns it and endSplash() is still due.
// Returning false lets the event go on to its receiver.
bool SplashWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched != this && isVisible()) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget && widget->isWindow() && widget->isModal())
            hide();
    }
    return false;
}

void SplashWindow::beginSplashWithImage(const QPixmap& image)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(image.isNull() || SharedSplash());
        SharedSplash() = std::make_unique<SplashWindow>(image);
        SharedSplash()->show();
    });
}

void SplashWindow::endSplash()
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!SharedSplash());
        SharedSplash().reset();
    });
}

SplashWindow* SplashWindow::shared()
{
    return SharedSplash().get();
}
