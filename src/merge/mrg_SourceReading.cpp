#include "merge/mrg_SourceReading.h"

#include <thread>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

bool mrg_SourceReading::run(QWidget* window, const QString& label,
                            const std::function<void(const std::atomic<bool>& cancelled)>& read)
{
    std::atomic<bool> cancelled = false;
    QEventLoop loop;
    QProgressDialog progress(label, QCoreApplication::translate("MergeWizard", "Cancel"), 0, 0, window);
    progress.setWindowTitle(QCoreApplication::translate("MergeWizard", "Mail Merge"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Shown by the timer below, once the delay has passed without the read ending; the reset stops the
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
        read(cancelled);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // A cancelled read stops at its next look at the flag.
    worker.join();
    return !cancelled;
}
