/*
 * Runs an operation's work at most once, then calls its completion.
 */
#include "collections/col_Operation.h"

col_Operation::~col_Operation() = default;

void col_Operation::setCompletion(std::function<void()> completion)
{
    const std::lock_guard lock(mCompletionLock);
    mCompletion = std::move(completion);
}

void col_Operation::start()
{
    // exchange() returns the old value, so only the first call gets past this line.
    if (mStarted.exchange(true))
        return;
    if (!mCancelled) {
        mExecuting = true;
        main();
        mExecuting = false;
    }
    mFinished = true;
    std::function<void()> completion;
    {
        const std::lock_guard lock(mCompletionLock);
        // Taken out under the lock but called after it is released, so the completion may call
        // setCompletion() without deadlock.
        completion = std::move(mCompletion);
    }
    if (completion)
        completion();
}
