#pragma once

#include <functional>

class QObject;
class QThreadPool;

namespace pf {

// Starts work on a pool and queues calls to an object's thread as Qt does. Qt orders what it hands
// between threads through its own futex locks, which ThreadSanitizer cannot see; in a ThreadSanitizer
// build these also tell it that what the caller did before happens before the work or call runs,
// annotated on each hand-over's own object, so that threads no hand-over links stay unordered and a race
// between them is reported. Use them wherever work or results cross threads.

// Runs `work` on a thread of `pool`.
void startTask(QThreadPool& pool, std::function<void()> work);
// Called by a task that waits long on something outside the program (a child process): its pool may
// start another task meanwhile, so that the work behind it does not wait too. Once per task is enough;
// nothing happens on a thread that no pool started through startTask.
void taskWaitsLong();
// Waits until every task of `pool` has ended; what they did happens before the return.
void waitForTasks(QThreadPool& pool);
// Runs `call` on the thread of `context` in a later turn of its event loop; dropped there, unrun, when
// `context` goes first. False (nothing queued) when `context` is null.
bool queueCall(QObject* context, std::function<void()> call);

} // namespace pf
