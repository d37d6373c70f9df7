#include "sluicegate/BRProcessWatcher.h"

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

namespace {

// Called through syscall(): the C library's header of this call lacks C linkage in some versions.
int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

BRProcessWatcher::BRProcessWatcher(pid_t pid, QObject* parent) : QObject(parent), mPid(pid) {}

BRProcessWatcher::~BRProcessWatcher()
{
    // The notifier goes before the descriptor it watches.
    mNotifier.reset();
    if (mPidFd >= 0)
        ::close(mPidFd);
}

bool BRProcessWatcher::isAlive(pid_t pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

void BRProcessWatcher::start()
{
    mPidFd = openPidFd(mPid);
    if (mPidFd >= 0) {
        // A pidfd turns readable once the process has exited (zombies included).
        mNotifier = std::make_unique<QSocketNotifier>(mPidFd, QSocketNotifier::Read);
        connect(mNotifier.get(), &QSocketNotifier::activated, this, &BRProcessWatcher::finish);
        return;
    }
    if (errno == ESRCH) {
        QTimer::singleShot(0, this, &BRProcessWatcher::finish);
        return;
    }
    connect(&mPollTimer, &QTimer::timeout, this, &BRProcessWatcher::poll);
    mPollTimer.start(kPollIntervalMs);
    QTimer::singleShot(0, this, &BRProcessWatcher::poll);
}

void BRProcessWatcher::poll()
{
    if (!isAlive(mPid))
        finish();
}

void BRProcessWatcher::finish()
{
    if (mEnded)
        return;
    mEnded = true;
    if (mNotifier)
        mNotifier->setEnabled(false);
    mPollTimer.stop();
    emit ended();
}
