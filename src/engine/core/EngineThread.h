#pragma once

#include <atomic>
#include <thread>

// The engine keeps the state of a drawing in process-wide variables (the draw device and its context,
// the open typemessage and its layout, the glyph caches, the entry result), so it runs on the main thread
// only. Every public entry checks this, in every build: the thread that passed once is remembered, so
// the check costs one comparison; a call from another thread stops the program, naming the file and
// line of the check.
//
// Nothing draws through the engine off the main thread. Work on other threads (reading a file to open
// or ahead of an open, loading the pictures of a browser) reads files and decodes stored pictures only:
// browsers show the thumbnails stored in a template or in the thumbnail cache, and a picture that has to
// be drawn (a template preview without a stored thumbnail, a page, an export) is drawn on the main
// thread when it is asked for. An engine context per thread would first need every one of those
// variables moved into a context object.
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
