#pragma once

#include <QObject>
#include <QTimer>

namespace pf {

// A notification posted "when idle": post() may be called any number of times during one pass of the
// event loop; fired() is emitted once, after the events pending at that time have been handled. Each
// sender owns its own IdleSignal, so posts coalesce per sender and never across senders.
// Main thread only.
class IdleSignal : public QObject
{
    Q_OBJECT

public:
    explicit IdleSignal(QObject* parent = nullptr);

    void post();
    [[nodiscard]] bool isPending() const { return mTimer.isActive(); }
    // Emits now when a post is pending (tests, and senders that must deliver before going away).
    void flush();
    // Drops a pending post.
    void cancel() { mTimer.stop(); }

signals:
    void fired();

private:
    QTimer mTimer;
};

} // namespace pf
