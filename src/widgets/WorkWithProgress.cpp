#include "widgets/WorkWithProgress.h"

#include <memory>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>

#include "platform/ThreadHandOver.h"

namespace pf {

namespace {

// The threads that run such work. They stay once started: a thread of its own for each run cost more to
// start than many a read takes, and each would load its font engines anew.
QThreadPool& workers()
{
    struct Workers : QThreadPool
    {
        Workers() { setExpiryTimeout(-1); }
        ~Workers() override { waitForTasks(*this); }
    };
    static Workers pool;
    return pool;
}

// What a call shares with its work. The work holds it until it ends, so a call that returned on Cancel
// leaves the flag alive for it.
struct Shared
{
    std::atomic<bool> cancelled = false;
};

// The call's side, on the calling thread; the work reaches it only through a weak pointer read there.
struct Waiting
{
    std::function<void(const HandOver&)> ended;
};

} // namespace

bool WorkWithProgress::run(QWidget* window, const QString& title, const QString& label,
                           const BackgroundWork& work, const QList<std::function<void()>>& steps,
                           const std::function<void()>& meanwhile)
{
    const auto shared = std::make_shared<Shared>();
    const auto waiting = std::make_shared<Waiting>();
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
        if (shared->cancelled)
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
    waiting->ended = [&](const HandOver& handOver) {
        if (shared->cancelled)
            return;
        disableCancel();
        if (handOver)
            handOver();
        runNextStep();
    };
    startTask(workers(), [work, shared, wanted = std::weak_ptr<Waiting>(waiting)] {
        HandOver handOver = work(shared->cancelled);
        // Back on the calling thread; a call that has returned drops the hand-over there.
        queueCall(QCoreApplication::instance(), [wanted, handOver = std::move(handOver)] {
            if (const std::shared_ptr<Waiting> call = wanted.lock())
                call->ended(handOver);
        });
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
            shared->cancelled = true;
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
    // Gone before the caller goes on, so that a window a step showed comes forward. Cancelled work is not
    // waited for: it stops at its next look at the flag, and what it made is dropped.
    if (progress)
        progress->hide();
    return !shared->cancelled;
}

} // namespace pf
