#pragma once

#include <atomic>
#include <functional>
#include <mutex>

// One unit of work for a col_OperationQueue, held through std::shared_ptr by whoever wants to see
// or cancel it (an item keeps its pending thumbnail load). Cancelling before it starts skips the
// work; it is finished once its work ran or was skipped.
class col_Operation
{
public:
    virtual ~col_Operation();

    void cancel() { mCancelled = true; }
    [[nodiscard]] bool isCancelled() const { return mCancelled; }
    [[nodiscard]] bool isFinished() const { return mFinished; }
    [[nodiscard]] bool isExecuting() const { return mExecuting; }

    // Called once, on the thread that ran the operation, after it finished.
    void setCompletion(std::function<void()> completion);

    // Runs the work unless cancelled, then marks the operation finished. The queue calls it.
    void start();

protected:
    virtual void main() = 0;

private:
    std::atomic<bool> mStarted = false;
    std::atomic<bool> mCancelled = false;
    std::atomic<bool> mExecuting = false;
    std::atomic<bool> mFinished = false;
    std::mutex mCompletionLock;
    std::function<void()> mCompletion;
};

// An operation that runs a function.
class col_BlockOperation : public col_Operation
{
public:
    explicit col_BlockOperation(std::function<void()> block) : mBlock(std::move(block)) {}

protected:
    void main() override
    {
        if (mBlock)
            mBlock();
    }

private:
    std::function<void()> mBlock;
};
