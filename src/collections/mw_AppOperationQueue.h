#pragma once

class col_OperationQueue;

// The one operation queue of the process: thumbnail loads of the collections, the warm-up of the
// PostScript interpreter at start-up. Made on first use; when the application object goes, what is
// queued is cancelled and what runs is waited for.
class mw_AppOperationQueue
{
public:
    static col_OperationQueue& sharedQueue();
};
