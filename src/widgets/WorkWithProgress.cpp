#include "widgets/WorkWithProgress.h"

#include <thread>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

namespace pf {

bool WorkWithProgress::run(QWidget* window, const QString& title, const QString& label,
                           const std::function<void(const std::atomic<bool>& cancelled)>& work)
{
    std::atomic<bool> cancelled = false;
    QEventLoop loop;
    QProgressDialog progress(label, QCoreApplication::translate("pf::WorkWithProgress", "Cancel"), 0, 0,
                             window);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Shown by the timer below, once the delay has passed without the work ending; the reset stops the
    // dialog's own timing.
    progress.reset();
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &progress, &QProgressDialog::show);
    delay.start(kProgressDelayMs);
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        loop.quit();
    });
    std::thread worker([&] {
        work(cancelled);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Cancelled work stops at its next look at the flag.
    worker.join();
    return !cancelled;
}

} // namespace pf
