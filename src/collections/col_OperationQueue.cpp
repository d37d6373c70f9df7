/*
 * Runs operations on a private thread pool and keeps weak references to them for counting and
 * cancelling. The pool's task owns the operation, not the list, and entries that are finished or
 * gone are dropped when an operation is added, counted or waited for.
 */
#include "collections/col_OperationQueue.h"

#include <algorithm>

#include <QThread>

#include "collections/col_Operation.h"
#include "platform/ThreadHandOver.h"

col_OperationQueue::col_OperationQueue()
{
    mPool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
}

col_OperationQueue::~col_OperationQueue()
{
    // Cancelling comes first, or the wait would run all the queued work. Cancelled operations
    // still pass through the pool, where start() skips their work but calls their completion.
    cancelAllOperations();
    waitUntilAllOperationsAreFinished();
}

void col_OperationQueue::addOperation(const std::shared_ptr<col_Operation>& operation)
{
    if (!operation)
        return;
    {
        const std::lock_guard lock(mLock);
        forgetFinished();
        mOperations.push_back(operation);
    }
    // The pool's task holds the operation until it has run.
    pf::startTask(mPool, [operation] { operation->start(); });
}

std::size_t col_OperationQueue::operationCount()
{
    const std::lock_guard lock(mLock);
    forgetFinished();
    return mOperations.size();
}

void col_OperationQueue::cancelAllOperations()
{
    const std::lock_guard lock(mLock);
    for (const auto& weak : mOperations) {
        if (const auto operation = weak.lock())
            operation->cancel();
    }
}

void col_OperationQueue::waitUntilAllOperationsAreFinished()
{
    // The wait happens without mLock, so a running operation can still use this queue without
    // deadlock.
    pf::waitForTasks(mPool);
    const std::lock_guard lock(mLock);
    forgetFinished();
}

void col_OperationQueue::setMaxConcurrentOperationCount(int count)
{
    // Zero or a negative count becomes 1, so added operations can still run.
    mPool.setMaxThreadCount(std::max(1, count));
}

void col_OperationQueue::forgetFinished()
{
    std::erase_if(mOperations, [](const std::weak_ptr<col_Operation>& weak) {
        const auto operation = weak.lock();
        return !operation || operation->isFinished();
    });
}
