#include "platform/ThreadHandOver.h"

#include <mutex>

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

template <class HandOver> void ordered(HandOver&& handOver)
{
    const std::lock_guard handing(handOverLock());
    handOver();
}

void received()
{
    const std::lock_guard receiving(handOverLock());
}
#else
template <class HandOver> void ordered(HandOver&& handOver)
{
    handOver();
}

void received() {}
#endif

} // namespace

void startTask(QThreadPool& pool, std::function<void()> work)
{
    ordered([&] {
        pool.start([work = std::move(work)] {
            received();
            work();
        });
    });
}

bool queueCall(QObject* context, std::function<void()> call)
{
    if (!context)
        return false;
    bool queued = false;
    ordered([&] {
        queued = QMetaObject::invokeMethod(
            context,
            [call = std::move(call)] {
                received();
                call();
            },
            Qt::QueuedConnection);
    });
    return queued;
}

} // namespace pf
