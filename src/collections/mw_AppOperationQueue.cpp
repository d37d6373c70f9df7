#include "collections/mw_AppOperationQueue.h"

#include <QCoreApplication>

#include "collections/col_OperationQueue.h"

namespace {

// The application's end stops what is queued and waits for what runs, so that no operation outlives the
// objects the program ends with.
void drainAtEnd()
{
    col_OperationQueue& queue = mw_AppOperationQueue::sharedQueue();
    queue.cancelAllOperations();
    queue.waitUntilAllOperationsAreFinished();
}

} // namespace

col_OperationQueue& mw_AppOperationQueue::sharedQueue()
{
    static col_OperationQueue queue;
    static const bool drained = [] {
        qAddPostRoutine(drainAtEnd);
        return true;
    }();
    Q_UNUSED(drained);
    return queue;
}
