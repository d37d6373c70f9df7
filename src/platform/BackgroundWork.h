#pragma once

#include <atomic>
#include <functional>

namespace pf {

// Long work that runs on a worker thread while the calling thread goes on. The work owns everything it
// reads and makes: it captures by value, never the caller's locals, because a person may cancel the call
// that started it and that call returns at once, while the work only stops at its next look at
// `cancelled`. What it made it hands over by the closure it returns, which runs on the calling thread
// (where it may write the caller's variables) only if the call is still waiting for it; a hand-over that
// is no longer wanted is dropped on the calling thread, so objects made for that thread end there.
using HandOver = std::function<void()>;
using BackgroundWork = std::function<HandOver(const std::atomic<bool>& cancelled)>;

} // namespace pf
