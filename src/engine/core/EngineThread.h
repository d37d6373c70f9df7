#pragma once

// The engine keeps the state of a drawing in process-wide variables (the draw device and its context,
// the open typemessage and its layout, the glyph caches, the entry result), so it runs on the main thread
// only. Builds with PW_ENGINE_THREAD_CHECKS (the test build) check this at every public entry and stop
// the program, naming the file and line of the check, when one is called from another thread.
//
// Thumbnails and previews made off the main thread go through one serialised renderer: the worker
// (a QThreadPool task) reads and decodes what it needs, then asks the main thread, by a queued call, to
// draw one picture into an image of its own through GPainterContext; the worker scales and stores the
// result. Each drawing is short and they run one at a time between events, so the interface stays
// responsive and the engine has one caller. An engine context per thread would first need every one of
// those variables moved into a context object.
namespace EngineThread {

#ifdef PW_ENGINE_THREAD_CHECKS
inline constexpr bool kChecked = true;
#else
inline constexpr bool kChecked = false;
#endif

// Stops the program unless it runs on the application's main thread (before there is an application
// object, the first thread that entered the engine).
void Check(const char* sourceFile, int line) noexcept;

} // namespace EngineThread

// The first statement of every public engine entry.
#ifdef PW_ENGINE_THREAD_CHECKS
#define PW_ASSERT_ENGINE_THREAD() EngineThread::Check(__FILE__, __LINE__)
#else
#define PW_ASSERT_ENGINE_THREAD() static_cast<void>(0)
#endif
