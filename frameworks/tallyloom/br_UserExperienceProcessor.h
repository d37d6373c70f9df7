#pragma once

#include <atomic>
#include <memory>

#include <QMutex>
#include <QStringList>
#include <QVariantMap>

#include "tallyloom/br_DataPackage.h"
#include "tallyloom/br_UserExperienceEventHandlerProtocol.h"
#include "tallyloom/br_UserExperienceSettings.h"
#include "tallyloom/br_UserExperienceWebService.h"

// Owns the usage log files: keeps one current file, starts a new one (with its header) once the
// current one has grown past the size limit, lets the format writer append events, and flushes the
// folder: prunes it to the newest files and sends every file but the current one to the service.
//
// Not thread-safe by itself: the recorder runs every call on its one worker thread, so a new file
// is always current before a flush can see it. currentLogFile() may be read from any thread.
class br_UserExperienceProcessor : public br_UserExperienceWebServiceDelegate
{
public:
    explicit br_UserExperienceProcessor(const br_UserExperienceSettings& settings);
    ~br_UserExperienceProcessor() override;

    void logEvents(const QList<br_DataPackage>& events);
    void logEvent(const br_DataPackage& event);
    void flush();
    // For good, from any thread: ends the upload in progress and sends no further file.
    void stopUploads();
    // Deletes a plain file name from the log folder; anything with a folder in it deletes nothing.
    void removeLogFile(const QString& fileName) override;

    // True when a new current file was started.
    bool validateCurrentLogFile();
    // The absolute path of a new empty file, or empty.
    QString createLogFile();
    // "xml", "dat", or empty for an unknown format.
    QString logFileExtension() const;

    // Empty on failure; kept once built.
    QString logsDirectory();
    QVariantMap headerInfo();
    QString userIdentifier();

    QString currentLogFile() const;
    void setCurrentLogFile(const QString& path);

    br_UserExperienceWebService& webService() { return mWebService; }

private:
    QStringList logFilesInFolder(const QString& folder) const;
    void pruneLogFiles(QStringList& files) const;

    br_UserExperienceSettings mSettings;
    std::unique_ptr<br_UserExperienceEventHandlerProtocol> mEventHandler;
    br_UserExperienceWebService mWebService;
    QVariantMap mHeaderInfo;
    QString mLogsDirectory;
    mutable QMutex mCurrentLock;
    QString mCurrentLogFile;
    std::atomic<bool> mStopped = false;
};
