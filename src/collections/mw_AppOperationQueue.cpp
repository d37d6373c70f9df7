#include "collections/mw_AppOperationQueue.h"

#include "collections/col_OperationQueue.h"

col_OperationQueue& mw_AppOperationQueue::sharedQueue()
{
    static col_OperationQueue queue;
    return queue;
}
