#pragma once

#include <mutex>

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include "foundation/cf_AutoRef.h"

namespace pf {
class Bundle;
}

// The program's file-system service: the application's fixed folders, the temporary folder and its
// file names, and file operations on paths with symbolic links resolved.
//
// The temporary folder is private to the process: "<temp>/<bundle identifier>-<uid>/<pid>/", each
// level mode 0700 and owned by the user, so other users cannot plant links in it and two running
// instances never delete each other's files.
class cf_FileManager
{
public:
    enum AppDirectory
    {
        kPostScriptResourcesDirectory = 0, // "psi"
        kGraphicsDirectory = 1,
        kLayoutsDirectory = 2,
        kBlanksDirectory = 3,
    };
    using Directory = QStandardPaths::StandardLocation;
    // Only the user's own folders exist here; the mask is accepted for its callers' sake.
    enum DomainMask
    {
        kUserDomainMask = 1,
    };

    static constexpr const char* kDeveloperTemporaryFolderKey = "kDeveloperTemporaryFolderKey";

    // The one instance, on the main bundle.
    static cf_FileManager& Instance();

    explicit cf_FileManager(const pf::Bundle& bundle);
    virtual ~cf_FileManager() = default;
    cf_FileManager(const cf_FileManager&) = delete;
    cf_FileManager& operator=(const cf_FileManager&) = delete;

    // Folders. Every failure is reported and gives a null string or an empty URL.
    QString GetAppDirectoryString(int dir) const;
    QUrl GetAppDirectory(int dir) const;
    // Created on the first successful call and remembered from then on.
    QString GetAppCachesFolderForCurrentUser();
    QString GetUserPicturePath() const;
    QUrl GetSystemDirectory(Directory directory, DomainMask domain, bool expandTilde) const;
    // True for an item strictly inside the folder (path components compared, letter case ignored).
    bool IsUrlOfUserPictureFolder(const QUrl& url) const;
    bool IsUrlOfCollectionGraphicType(const QUrl& url) const;
    // The nearest existing folder above an item inside the folder.
    QString GetExsitPathOfUserPictureFolder(const QUrl& url) const;
    QString GetExsitPathOfCollectionGraphicFolder(const QUrl& url) const;

    // The temporary folder, created on every call.
    QUrl GetTemporaryDirectoryURL() const;
    // Deletes the temporary folders that runs of the program left behind when they ended without
    // deleting their own (a crash, a kill): those of processes no longer alive. Answers how many went.
    int DeleteTemporaryFoldersOfEndedRuns() const;
    // "<UUID>.<extension>", naming no existing item.
    QUrl GetTemporaryFileURL(const QString& extension) const;
    // The ASCII file name in the temporary folder, an existing item of that name deleted first.
    QUrl GetTemporaryPathWithFilename(const char* fileName) const;
    // "<name>.<extension>" in the temporary folder, neither tested nor cleared.
    QUrl GetTempFilePath(const char* name, const char* extension) const;

    // The URL's path with symbolic links resolved (also when the item does not exist yet), keeping a
    // trailing separator.
    QUrl ResolveSymlinksInFileURL(const QUrl& url) const;
    bool IsExist(const QUrl& url) const;
    // Never overwrites: an existing item is reported and gives false.
    bool CreateFile(const QUrl& url, const QByteArray& data) const;
    // Same path, a missing source, a source this user may not remove, or an existing destination give
    // false without a report.
    bool Move(const QUrl& from, const QUrl& to) const;
    bool Copy(const QUrl& from, const QUrl& to) const;
    // Removes the item and everything in it. Links are removed themselves, never followed: only the
    // folders above the item are resolved.
    bool Delete(const QUrl& url) const;
    // Needs a trailing separator; creates missing parents.
    bool CreateDir(const QUrl& url) const;

private:
    enum class Transfer
    {
        Move,
        Copy,
    };

    bool TransferItem(const QUrl& from, const QUrl& to, Transfer transfer) const;
    // Raises a failure (for the caller's guard) when the name is no plain file name or there is no
    // temporary folder.
    QString TemporaryItemPath(const QString& fileName) const;
    bool IsUrlInsideFolder(const QUrl& url, const QString& folder) const;
    QString ExistingFolderAbove(const QUrl& url, const QString& folder) const;

    const pf::Bundle& mBundle;
    std::mutex mCachesFolderLock;
    cf_AutoRef<QString> mCachesFolder;
};
