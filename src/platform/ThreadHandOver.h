#pragma once

#include <functional>

class QObject;
class QThreadPool;

namespace pf {

// Starts work on a pool and queues calls to an object's thread as Qt does. Qt orders what it hands
// between threads through its own futex locks, which ThreadSanitizer cannot see; in a ThreadSanitizer
// build these also order the hand-over by a lock the sanitizer sees, so that what the caller did before
// is known to happen before the work or call runs. Use them wherever work or results cross threads.

// Runs `work` on a thread of `pool`.
void startTask(QThreadPool& pool, std::function<void()> work);
// Waits until every task of `pool` has ended; what they did happens before the return.
void waitForTasks(QThreadPool& pool);
// Runs `call` on the thread of `context` in a later turn of its event loop; dropped there, unrun, when
// `context` goes first. False (nothing queued) when `context` is null.
bool queueCall(QObject* context, std::function<void()> call);

} // namespace pf
