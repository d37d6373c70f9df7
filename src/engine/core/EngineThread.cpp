#include "engine/core/EngineThread.h"

#include <thread>

#include <QCoreApplication>
#include <QThread>

void EngineThread::Check(const char* sourceFile, int line) noexcept
{
    bool onEngineThread = false;
    if (const QCoreApplication* application = QCoreApplication::instance()) {
        onEngineThread = QThread::currentThread() == application->thread();
    } else {
        static const std::thread::id first = std::this_thread::get_id();
        onEngineThread = std::this_thread::get_id() == first;
    }
    if (!onEngineThread)
        qFatal("%s:%d: the engine was entered off the main thread", sourceFile, line);
}
