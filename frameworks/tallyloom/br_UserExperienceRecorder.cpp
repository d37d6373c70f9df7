/*
 * Buffers usage events in memory and hands them in batches to the processor through an operation
 * queue, which keeps file and network work off the caller's thread. run() switches recording on
 * and queues a flush, recordEvent() fills the buffer while recording is on, and stopRun() switches
 * it off and cancels waiting work. One mutex guards both the switch and the buffer. Queued
 * operations hold a plain pointer to the processor, so the queue must be shut down before the
 * processor is destroyed.
 */
#include "tallyloom/br_UserExperienceRecorder.h"

#include <QCoreApplication>

#include "common/br_Failure.h"
#include "tallyloom/UserExperienceContants.h"
#include "tallyloom/br_OperationQueue.h"
#include "tallyloom/br_SystemInformationRegistry.h"
#include "tallyloom/br_UserExperienceProcessor.h"

namespace UEC = UserExperienceContants;

namespace {

// The buffer is handed to the writer once it holds more than this many events.
constexpr qsizetype kBufferedEvents = 10;

void shutdownSharedRecorder()
{
    br_UserExperienceRecorder::sharedInstance()->shutdown();
}

} // namespace

br_UserExperienceRecorder* br_UserExperienceRecorder::sharedInstance()
{
    static br_UserExperienceRecorder recorder(
        std::make_unique<br_UserExperienceProcessor>(br_UserExperienceSettings::fromMainBundle()),
        [] { return br_SystemInformationRegistry().systemInformation(); });
    // The worker's network calls need the application object: stop it before that goes.
    static const bool registered = [] {
        // Decided once, on the first call, so the application object must exist by then for the
        // routine to be registered.
        if (QCoreApplication::instance())
            qAddPostRoutine(shutdownSharedRecorder);
        return true;
    }();
    Q_UNUSED(registered);
    return &recorder;
}

br_UserExperienceRecorder::br_UserExperienceRecorder(std::unique_ptr<br_UserExperienceProcessor> processor,
                                                     SystemInformationSource systemInformation)
    : mEventProcesser(std::move(processor)), mSystemInformation(std::move(systemInformation)),
      mOperationQueue(std::make_unique<br_OperationQueue>())
{
    BRReportError::InitErrorReporting();
    BRReportError::EnableErrorReporting();
}

br_UserExperienceRecorder::~br_UserExperienceRecorder()
{
    // Recording goes off first, so no new batch can be queued while the queue shuts down.
    stopRun();
    shutdown();
    BRReportError::DisableErrorReporting();
}

bool br_UserExperienceRecorder::isRecording() const
{
    QMutexLocker locker(&mLock);
    return bEnable;
}

void br_UserExperienceRecorder::run()
{
    BR_GUARDED_VOID([&] {
        {
            QMutexLocker locker(&mLock);
            bEnable = true;
        }
        br_UserExperienceProcessor* processor = mEventProcesser.get();
        // The last argument marks the flush as cancellable: files it leaves unsent stay in the
        // folder for a later one.
        BR_FAIL_IF(!mOperationQueue->addOperation([processor] { processor->flush(); }, true));
    });
}

void br_UserExperienceRecorder::stopRun()
{
    {
        QMutexLocker locker(&mLock);
        bEnable = false;
    }
    if (mOperationQueue->operationCount() > 0)
        mOperationQueue->cancelAllOperations();
}

void br_UserExperienceRecorder::recordEvent(int32_t eventType)
{
    recordEvent(eventType, 0, QString());
}

void br_UserExperienceRecorder::recordEvent(int32_t eventType, int32_t eventID)
{
    recordEvent(eventType, eventID, QString());
}

void br_UserExperienceRecorder::recordEvent(int32_t eventType, const QString& eventMessage)
{
    recordEvent(eventType, 0, eventMessage);
}

void br_UserExperienceRecorder::recordEvent(int32_t eventType, int32_t eventID, const QString& eventMessage)
{
    BR_GUARDED_VOID([&] {
        QMutexLocker locker(&mLock);
        if (!bEnable)
            return;
        mEvents.append(br_DataPackage(eventType, eventID, eventMessage));
        // The machine's description directly follows the startup event in the same buffer. It is
        // gathered on the calling thread with the lock held, and the shared recorder's source
        // reads the screens, so record this event on the main thread.
        if (eventType == UEC::startupType && mSystemInformation)
            mEvents.append(mSystemInformation());
        // Ten events wait and the eleventh sends them all; a shutdown event sends the buffer at
        // once, however short.
        if (eventType != UEC::shutdownType && mEvents.size() <= kBufferedEvents)
            return;
        br_UserExperienceProcessor* processor = mEventProcesser.get();
        // Writes are never cancelled: they carry events that exist nowhere else.
        BR_FAIL_IF(!mOperationQueue->addOperation(
            [processor, batch = mEvents] { processor->logEvents(batch); }, false));
        // Cleared only after the queue has accepted its copy, so a refused batch stays for the
        // next attempt. Holding the lock throughout keeps batches in recording order.
        mEvents.clear();
    });
}

bool br_UserExperienceRecorder::waitForOperations(std::chrono::milliseconds timeout) const
{
    return mOperationQueue->waitUntilAllOperationsAreFinished(timeout);
}

void br_UserExperienceRecorder::shutdown()
{
    // Ending uploads first lets a running flush return at its next check. The shared recorder can
    // come here twice, from the post routine and from its destructor.
    mEventProcesser->stopUploads();
    mOperationQueue->shutdown();
}
