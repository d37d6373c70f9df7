#pragma once

#include <sys/types.h>

#include <memory>

#include <QObject>
#include <QTimer>

class QSocketNotifier;

// Tells when a process of this machine has ended. It follows the process itself (a pidfd), so a
// later process that reuses the number is not mistaken for it; kernels without pidfds are polled.
class BRProcessWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 250;

    explicit BRProcessWatcher(pid_t pid, QObject* parent = nullptr);
    ~BRProcessWatcher() override;

    // Starts watching; when the process is already gone, ended() follows from the event loop.
    void start();

    static bool isAlive(pid_t pid);

signals:
    void ended();

private:
    void poll();
    void finish();

    pid_t mPid;
    int mPidFd = -1;
    std::unique_ptr<QSocketNotifier> mNotifier;
    QTimer mPollTimer;
    bool mEnded = false;
};
