#pragma once

class col_OperationQueue;

// The one operation queue of the process: thumbnail loads of the collections, the warm-up of the
// PostScript interpreter at start-up. Made on first use; lives until the program ends.
class mw_AppOperationQueue
{
public:
    static col_OperationQueue& sharedQueue();
};
