#include "platform/ThreadHandOver.h"

#include <utility>

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include "platform/Sanitizers.h"

#ifdef PW_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace pf {

namespace {

// What a thread did before it released `object` happens before what another does after acquiring it.
void release([[maybe_unused]] const void* object)
{
#ifdef PW_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(object));
#endif
}

void acquire([[maybe_unused]] const void* object)
{
#ifdef PW_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(object));
#endif
}

// A call on its way to another thread, annotated on its own address: each construction releases it there
// once the call and the storage around it are written (the storage Qt moves it into is allocated and set
// up before its member is), and the receiving thread acquires it before it touches anything, to run the
// call or to destroy it unrun; whichever thread destroys it acquires it first. Hand-overs thus order
// nothing but themselves.
class HandedCall
{
public:
    explicit HandedCall(std::function<void()> call) : mCall(std::move(call)) { release(this); }
    HandedCall(const HandedCall& other) : mCall(other.mCall) { release(this); }
    HandedCall(HandedCall&& other) noexcept : mCall(std::move(other.mCall)) { release(this); }
    HandedCall& operator=(const HandedCall&) = delete;
    HandedCall& operator=(HandedCall&&) = delete;
    ~HandedCall() { acquire(this); }

    // Released again after the run: the last reference, and with it the destruction, may be the sender's.
    void operator()()
    {
        acquire(this);
        mCall();
        release(this);
    }
    // Destroys the call's state now, on the receiving thread.
    void drop()
    {
        acquire(this);
        mCall = nullptr;
    }

private:
    std::function<void()> mCall;
};

// The pool whose task runs on this thread, and whether the task gave its place to another.
thread_local QThreadPool* tPool = nullptr;
thread_local bool tPlaceGiven = false;

// A task for a pool. Its call is its last member, so that its release follows every write of the task.
struct Task
{
    QThreadPool* pool;
    HandedCall work;

    void operator()()
    {
        // The task was written before its call was handed over.
        acquire(&work);
        tPool = pool;
        tPlaceGiven = false;
        // Run and destroyed before the task ends, so that both are ordered before waitForTasks returns.
        work();
        work.drop();
        if (tPlaceGiven)
            pool->reserveThread();
        tPool = nullptr;
        release(pool);
    }
};

} // namespace

void startTask(QThreadPool& pool, std::function<void()> work)
{
    pool.start(Task{&pool, HandedCall(std::move(work))});
}

void taskWaitsLong()
{
    if (!tPool || tPlaceGiven)
        return;
    tPlaceGiven = true;
    // Without a reservation first, this lifts the pool's thread count by one until the task takes it back.
    tPool->releaseThread();
}

void waitForTasks(QThreadPool& pool)
{
    pool.waitForDone();
    acquire(&pool);
}

bool queueCall(QObject* context, std::function<void()> call)
{
    if (!context)
        return false;
    return QMetaObject::invokeMethod(context, HandedCall(std::move(call)), Qt::QueuedConnection);
}

} // namespace pf
