#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <QList>
#include <QMutex>
#include <QString>

#include "tallyloom/TallyloomExport.h"
#include "tallyloom/br_DataPackage.h"

class br_OperationQueue;
class br_UserExperienceProcessor;

// The application's entry to usage recording. Recording is off until run(), which the application
// calls once the user has agreed; events are buffered and written in batches of eleven, at once
// for the quit event; the launch event brings a description of the machine. Log files are written,
// pruned and uploaded on one worker thread, in the order asked for.
class br_UserExperienceRecorder
{
public:
    using SystemInformationSource = std::function<QList<br_DataPackage>()>;

    // The one recorder of the process, made on first use; it lives until the process ends (its
    // worker stops with the application object).
    TALLYLOOM_EXPORT static br_UserExperienceRecorder* sharedInstance();

    // A recorder with its own processor and machine description (the shared one reads the bundle).
    br_UserExperienceRecorder(std::unique_ptr<br_UserExperienceProcessor> processor,
                              SystemInformationSource systemInformation);
    ~br_UserExperienceRecorder();
    br_UserExperienceRecorder(const br_UserExperienceRecorder&) = delete;
    br_UserExperienceRecorder& operator=(const br_UserExperienceRecorder&) = delete;

    // Turns recording on and queues a flush of the log folder.
    TALLYLOOM_EXPORT void run();
    // Turns recording off and drops queued flushes; an upload under way finishes.
    TALLYLOOM_EXPORT void stopRun();

    TALLYLOOM_EXPORT void recordEvent(int32_t eventType);
    TALLYLOOM_EXPORT void recordEvent(int32_t eventType, int32_t eventID);
    TALLYLOOM_EXPORT void recordEvent(int32_t eventType, const QString& eventMessage);
    TALLYLOOM_EXPORT void recordEvent(int32_t eventType, int32_t eventID, const QString& eventMessage);

    bool isRecording() const;
    br_UserExperienceProcessor& processor() { return *mEventProcesser; }
    // Waits for the queued writes and flushes; false after the time-out.
    bool waitForOperations(std::chrono::milliseconds timeout) const;
    // Ends an upload under way, writes what was handed over and stops the worker; idempotent.
    void shutdown();

private:
    std::unique_ptr<br_UserExperienceProcessor> mEventProcesser;
    SystemInformationSource mSystemInformation;
    std::unique_ptr<br_OperationQueue> mOperationQueue;
    mutable QMutex mLock;
    QList<br_DataPackage> mEvents;
    bool bEnable = false;
};
