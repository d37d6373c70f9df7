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
    delete mNotifier;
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
        mNotifier = new QSocketNotifier(mPidFd, QSocketNotifier::Read);
        connect(mNotifier, &QSocketNotifier::activated, this, &BRProcessWatcher::finish);
        return;
    }
    if (errno == ESRCH) {
        QTimer::singleShot(0, this, &BRProcessWatcher::finish);
        return;
    }
    mPollTimer = new QTimer(this);
    connect(mPollTimer, &QTimer::timeout, this, [this] {
        if (!isAlive(mPid))
            finish();
    });
    mPollTimer->start(kPollIntervalMs);
    QTimer::singleShot(0, this, [this] {
        if (!isAlive(mPid))
            finish();
    });
}

void BRProcessWatcher::finish()
{
    if (mNotifier)
        mNotifier->setEnabled(false);
    if (mPollTimer)
        mPollTimer->stop();
    emit ended();
}
