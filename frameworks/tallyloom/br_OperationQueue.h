#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

// A serial queue: one worker thread (with a Qt event dispatcher, so network calls can wait on it)
// runs the operations one after another, in the order they were added. Operations added as
// cancellable are dropped by cancelAllOperations while they wait; the others always run, also on
// shutdown.
class br_OperationQueue
{
public:
    br_OperationQueue();
    ~br_OperationQueue();
    br_OperationQueue(const br_OperationQueue&) = delete;
    br_OperationQueue& operator=(const br_OperationQueue&) = delete;

    // False once the queue has shut down.
    bool addOperation(std::function<void()> operation, bool cancellable);
    // Operations waiting or running.
    int operationCount() const;
    void cancelAllOperations();
    // False when the operations did not finish in time.
    bool waitUntilAllOperationsAreFinished(std::chrono::milliseconds timeout) const;
    // Drops the cancellable operations, runs the rest and ends the thread; idempotent.
    void shutdown();

private:
    struct Operation
    {
        std::function<void()> run;
        bool cancellable;
    };

    void runOperations();

    mutable std::mutex mLock;
    mutable std::condition_variable mChanged;
    std::deque<Operation> mWaiting;
    bool mRunning = false;
    bool mStopping = false;
    std::unique_ptr<QThread> mThread;
};
