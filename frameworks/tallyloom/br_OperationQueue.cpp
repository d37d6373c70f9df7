/*
 * Runs operations on one worker thread that takes them from the front of a deque. mLock guards the
 * deque and both flags, and mChanged wakes the worker as well as the threads waiting for the queue
 * to drain. Shutdown sets mStopping, and the worker leaves once the deque is empty.
 */
#include "tallyloom/br_OperationQueue.h"

#include <QThread>

#include "common/br_Failure.h"

br_OperationQueue::br_OperationQueue() : mThread(QThread::create([this] { runOperations(); }))
{
    mThread->start();
}

br_OperationQueue::~br_OperationQueue()
{
    shutdown();
}

bool br_OperationQueue::addOperation(std::function<void()> operation, bool cancellable)
{
    {
        std::lock_guard locker(mLock);
        if (mStopping)
            return false;
        mWaiting.push_back({std::move(operation), cancellable});
    }
    // The worker and waiting callers share this condition, so waking just one thread could miss
    // the worker.
    mChanged.notify_all();
    return true;
}

int br_OperationQueue::operationCount() const
{
    std::lock_guard locker(mLock);
    return static_cast<int>(mWaiting.size()) + (mRunning ? 1 : 0);
}

void br_OperationQueue::cancelAllOperations()
{
    {
        std::lock_guard locker(mLock);
        std::erase_if(mWaiting, [](const Operation& operation) { return operation.cancellable; });
    }
    mChanged.notify_all();
}

bool br_OperationQueue::waitUntilAllOperationsAreFinished(std::chrono::milliseconds timeout) const
{
    std::unique_lock locker(mLock);
    // An operation must not wait here on its own queue: mRunning stays true until it returns, so
    // the wait would time out.
    return mChanged.wait_for(locker, timeout, [this] { return mWaiting.empty() && !mRunning; });
}

void br_OperationQueue::shutdown()
{
    {
        std::lock_guard locker(mLock);
        if (mStopping && !mThread)
            return;
        mStopping = true;
        std::erase_if(mWaiting, [](const Operation& operation) { return operation.cancellable; });
    }
    mChanged.notify_all();
    if (mThread) {
        mThread->wait();
        mThread.reset();
    }
}

void br_OperationQueue::runOperations()
{
    for (;;) {
        Operation operation;
        {
            std::unique_lock locker(mLock);
            mChanged.wait(locker, [this] { return !mWaiting.empty() || mStopping; });
            // The wait ends with an empty deque only when stopping, so remaining operations run
            // first.
            if (mWaiting.empty())
                return;
            operation = std::move(mWaiting.front());
            mWaiting.pop_front();
            mRunning = true;
        }
        // Runs without the lock, so an operation may add others.
        BR_GUARDED_VOID(operation.run);
        {
            std::lock_guard locker(mLock);
            mRunning = false;
        }
        mChanged.notify_all();
    }
}
