/*
 * Queues work until a window other than the splash is exposed or the time limit runs out, then
 * runs it in the order given. Both ways lead to open(), which takes effect once; work handed over
 * later is posted to the event loop.
 */
#include "app/mw_FirstWindowGate.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

mw_FirstWindowGate::mw_FirstWindowGate(std::chrono::milliseconds latest, std::chrono::milliseconds settle,
                                       QObject* parent)
    : QObject(parent), mSettle(settle)
{
    mLatest.setSingleShot(true);
    mLatest.setInterval(latest);
    connect(&mLatest, &QTimer::timeout, this, &mw_FirstWindowGate::open);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

mw_FirstWindowGate::~mw_FirstWindowGate()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void mw_FirstWindowGate::whenShown(std::function<void()> work)
{
    mWaiting.push_back(std::move(work));
    // Later work does not restart the timer: with a limit of 5000 ms, work given at 0 and at 3000
    // ms both sees the gate open by 5000 ms.
    if (mOpen)
        QMetaObject::invokeMethod(this, &mw_FirstWindowGate::runWaiting, Qt::QueuedConnection);
    else if (!mLatest.isActive())
        mLatest.start();
}

bool mw_FirstWindowGate::eventFilter(QObject* watched, QEvent* event)
{
    if (!mOpen && event->type() == QEvent::Expose) {
        const auto* window = qobject_cast<QWindow*>(watched);
        // Expose events also come when a window becomes hidden, hence the isExposed test.
        if (window && window->isExposed() && window->type() != Qt::SplashScreen)
            open();
    }
    // False lets the event go on to its receiver.
    return false;
}

void mw_FirstWindowGate::open()
{
    if (std::exchange(mOpen, true))
        return;
    mLatest.stop();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // From the event loop: the window paints its exposed area first.
    QTimer::singleShot(mSettle, this, &mw_FirstWindowGate::runWaiting);
}

void mw_FirstWindowGate::runWaiting()
{
    // Work may hand over more work.
    std::vector<std::function<void()>> due = std::exchange(mWaiting, {});
    // The list was swapped out, so work that calls whenShown does not disturb this loop.
    for (const std::function<void()>& work : due)
        work();
}
