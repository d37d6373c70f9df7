#include "widgets/WorkWithProgress.h"

#include <memory>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

namespace pf {

namespace {

// The threads that run such work. They stay once started: a thread of its own for each run cost more to
// start than many a read takes, and each would load its font engines anew.
QThreadPool& workers()
{
    struct Workers : QThreadPool
    {
        Workers() { setExpiryTimeout(-1); }
    };
    static Workers pool;
    return pool;
}

} // namespace

bool WorkWithProgress::run(QWidget* window, const QString& title, const QString& label,
                           const std::function<void(const std::atomic<bool>& cancelled)>& work,
                           const QList<std::function<void()>>& steps, const std::function<void()>& meanwhile)
{
    std::atomic<bool> cancelled = false;
    QEventLoop loop;
    // The work starts first; the progress window is made only once the delay has passed without the work
    // ending: making it costs more than most work takes.
    std::unique_ptr<QProgressDialog> progress;
    qsizetype next = 0;
    const auto disableCancel = [&progress] {
        if (progress)
            if (auto* cancel = progress->findChild<QPushButton*>())
                cancel->setEnabled(false);
    };
    // Each step in a turn of its own, so that the progress window shows and paints between them.
    std::function<void()> runNextStep = [&] {
        if (cancelled)
            return;
        if (next == steps.size()) {
            loop.quit();
            return;
        }
        if (next == 0)
            disableCancel();
        steps[next++]();
        QMetaObject::invokeMethod(&loop, runNextStep, Qt::QueuedConnection);
    };
    QSemaphore ended;
    workers().start([&] {
        work(cancelled);
        QMetaObject::invokeMethod(&loop, runNextStep, Qt::QueuedConnection);
        ended.release();
    });
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, [&] {
        progress = std::make_unique<QProgressDialog>(
            label, QCoreApplication::translate("pf::WorkWithProgress", "Cancel"), 0, 0, window);
        progress->setWindowTitle(title);
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        // Shown here; the reset stops the dialog's own timing.
        progress->reset();
        QObject::connect(progress.get(), &QProgressDialog::canceled, &loop, [&] {
            cancelled = true;
            loop.quit();
        });
        if (next > 0)
            disableCancel();
        progress->show();
    });
    delay.start(kProgressDelayMs);
    if (meanwhile)
        meanwhile();
    loop.exec();
    // Cancelled work stops at its next look at the flag.
    ended.acquire();
    // Gone before the caller goes on, so that a window a step showed comes forward.
    if (progress)
        progress->hide();
    return !cancelled;
}

} // namespace pf
