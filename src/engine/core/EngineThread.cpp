/*
 * Takes the slow path of the thread check: it compares the caller with the main thread, stops the
 * program on a mismatch, and otherwise stores the thread so that Check's inline comparison passes
 * next time.
 */
#include "engine/core/EngineThread.h"

#include <QCoreApplication>
#include <QThread>

void EngineThread::CheckFirstEntry(const char* sourceFile, int line) noexcept
{
    bool onEngineThread = false;
    if (const QCoreApplication* application = QCoreApplication::instance()) {
        onEngineThread = QThread::currentThread() == application->thread();
    } else {
        // A local static is initialised once, by the first caller to arrive, even when threads
        // race.
        static const std::thread::id first = std::this_thread::get_id();
        onEngineThread = std::this_thread::get_id() == first;
    }
    if (!onEngineThread)
        qFatal("%s:%d: the engine was entered off the main thread", sourceFile, line);
    gCheckedThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
}
