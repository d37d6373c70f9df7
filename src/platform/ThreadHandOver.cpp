#include "platform/ThreadHandOver.h"

#include <mutex>
#include <utility>

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#if defined(__SANITIZE_THREAD__)
#define PW_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PW_THREAD_SANITIZER 1
#endif
#endif

namespace pf {

namespace {

#ifdef PW_THREAD_SANITIZER
// The sender holds the lock while it hands over; the receiver takes it before it runs what it got.
std::mutex& handOverLock()
{
    static std::mutex lock;
    return lock;
}

// Set while this thread hands over: what it drops meanwhile was never handed.
thread_local bool tHanding = false;

template <class HandOver> void ordered(HandOver&& handOver)
{
    const std::lock_guard handing(handOverLock());
    tHanding = true;
    handOver();
    tHanding = false;
}

void received()
{
    if (tHanding)
        return;
    const std::lock_guard receiving(handOverLock());
}
#else
template <class HandOver> void ordered(HandOver&& handOver)
{
    handOver();
}

void received() {}
#endif

// A call handed to another thread: what it holds is taken over there whether it runs or is dropped.
// Copies made while it is handed over (on the sending thread) take nothing over.
class HandedCall
{
public:
    explicit HandedCall(std::function<void()> call) : mCall(std::move(call)) {}
    HandedCall(HandedCall&&) noexcept = default;
    HandedCall& operator=(HandedCall&&) = delete;
    ~HandedCall() { received(); }

    void operator()() const
    {
        received();
        mCall();
    }

private:
    std::function<void()> mCall;
};

} // namespace

void startTask(QThreadPool& pool, std::function<void()> work)
{
    ordered([&] {
        pool.start([work = std::move(work)]() mutable {
            received();
            // Run and destroyed before the task ends, so that both are ordered before waitForTasks returns.
            std::exchange(work, nullptr)();
            received();
        });
    });
}

void waitForTasks(QThreadPool& pool)
{
    pool.waitForDone();
    received();
}

bool queueCall(QObject* context, std::function<void()> call)
{
    if (!context)
        return false;
    bool queued = false;
    ordered([&] {
        queued = QMetaObject::invokeMethod(context, HandedCall(std::move(call)), Qt::QueuedConnection);
    });
    return queued;
}

} // namespace pf
