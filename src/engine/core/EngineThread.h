#pragma once

#include <atomic>
#include <thread>

// The engine keeps the state of a drawing in process-wide variables (the draw device and its context,
// the open typemessage and its layout, the glyph caches, the entry result), so it runs on the main thread
// only. Every public entry checks this, in every build: the thread that passed once is remembered, so
// the check costs one comparison; a call from another thread stops the program, naming the file and
// line of the check.
//
// Thumbnails and previews made off the main thread go through one serialised renderer: the worker
// (a QThreadPool task) reads and decodes what it needs, then asks the main thread, by a queued call, to
// draw one picture into an image of its own through GPainterContext; the worker scales and stores the
// result. Each drawing is short and they run one at a time between events, so the interface stays
// responsive and the engine has one caller. An engine context per thread would first need every one of
// those variables moved into a context object.
namespace EngineThread {

// The thread that passed a check; none until the first.
inline std::atomic<std::thread::id> gCheckedThread;

// Stops the program unless it runs on the application's main thread (before there is an application
// object, the first thread that entered the engine); remembers that thread.
void CheckFirstEntry(const char* sourceFile, int line) noexcept;

inline void Check(const char* sourceFile, int line) noexcept
{
    if (std::this_thread::get_id() != gCheckedThread.load(std::memory_order_relaxed)) [[unlikely]]
        CheckFirstEntry(sourceFile, line);
}

} // namespace EngineThread

// The first statement of every public engine entry.
#define PW_ASSERT_ENGINE_THREAD() EngineThread::Check(__FILE__, __LINE__)
