/*
 * Finds the program's folders and carries out its file operations, with failures raised in the
 * helpers and caught by the guard of the method that called them. Creating, moving, copying and
 * testing work on paths that ResolveSymlinksInFileURL has resolved, while Delete resolves just the
 * folders above its item. Temporary names go through TemporaryItemPath, which creates the private
 * folder on the way. The remembered caches folder is the only member that changes after
 * construction, and it has its own lock.
 */
#include "foundation/cf_FileManager.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>

#include "foundation/cf_Failure.h"
#include "foundation/cf_GraphicCollectionsInfo.h"
#include "platform/Bundle.h"
#include "platform/SpecialFolders.h"

namespace fs = std::filesystem;

namespace {

// Indexed by AppDirectory, so the order must follow the enum: kLayoutsDirectory is 2 and gives
// "Layouts".
constexpr const char* kAppDirectoryNames[] = {"psi", "Graphics", "Layouts", "Blanks"};

std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The root "/" stays as it is, since removing its separator would leave an empty path.
QString withoutTrailingSeparator(const QString& path)
{
    return path.size() > 1 && path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
}

// Like `realpath -m`: resolves the links of the longest existing leading folders and keeps the rest.
QString resolveSymlinks(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return {};
    // Folding "." and ".." first means that rest collects plain names only.
    QString existing = QDir::cleanPath(path);
    QStringList rest;
    // exists() follows links, so a link whose target is missing counts as absent and ends up in
    // rest unresolved. Callers that must not write over such a link test isSymLink() as well.
    // Example: with /a/link pointing to /data, "/a/link/new/x" stops at "/a/link", keeps "new" and
    // "x", and gives "/data/new/x".
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        rest.prepend(existing.mid(slash + 1));
        // For "/x" the slash is at 0, so the next candidate is "/", which exists and ends the
        // loop.
        existing = slash > 0 ? existing.left(slash) : QStringLiteral("/");
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty())
        return {};
    for (const QString& component : rest)
        resolved = QDir(resolved).filePath(component);
    return resolved;
}

// A folder only the user can enter: made with mode 0700 when missing; an existing one must be a real
// folder (not a link) owned by the user, and loses any group or other access.
bool ensurePrivateFolder(const QString& path)
{
    const std::string native = nativePath(path);
    // Creating first and looking afterwards leaves no gap between a test and the creation. EEXIST
    // is not yet a success: the lstat below decides whether what stands there is acceptable.
    if (::mkdir(native.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat info = {};
    if (::lstat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // Mode 0755 has the bits 0055 set for group and others, so it is cut to 0700; mode 0700 needs
    // no chmod.
    return (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 || ::chmod(native.c_str(), S_IRWXU) == 0;
}

// A single file name: it cannot leave the folder it is put in.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

bool isAscii(const char* text)
{
    // Where char is signed, bytes from 0x80 up are negative and would never exceed 0x7F without
    // the cast.
    for (const char* c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) > 0x7F)
            return false;
    return true;
}

// The item may be removed by this user: its folder is writable.
bool isDeletable(const QString& path)
{
    // Removing a name changes the folder that lists it, so the item's own permissions play no
    // part.
    const QString parent = QFileInfo(path).absolutePath();
    return ::access(nativePath(parent).c_str(), W_OK) == 0;
}

bool isStrictlyInside(const QString& path, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    // The closing separator keeps "/a/Pictures2/x" from counting as inside "/a/Pictures". The root
    // already ends with one and must not get a second.
    const QString prefix =
        cleanFolder.endsWith(QLatin1Char('/')) ? cleanFolder : cleanFolder + QLatin1Char('/');
    const QString cleanPath = QDir::cleanPath(path);
    // The size test rejects the folder itself, which matters for "/" because it equals its own
    // prefix. The comparison is on text alone: links are not resolved.
    return cleanPath.size() > prefix.size() && cleanPath.startsWith(prefix, Qt::CaseInsensitive);
}

bool copyItem(const QString& from, const QString& to)
{
    std::error_code error;
    // Links inside the tree are copied as links, not as what they point to. Without an overwrite
    // option, a file already at the destination is an error.
    fs::copy(nativePath(from), nativePath(to), fs::copy_options::recursive | fs::copy_options::copy_symlinks,
             error);
    return !error;
}

} // namespace

cf_FileManager& cf_FileManager::Instance()
{
    static cf_FileManager instance(pf::Bundle::main());
    return instance;
}

// Only a reference is kept, so the bundle must outlive the manager.
cf_FileManager::cf_FileManager(const pf::Bundle& bundle) : mBundle(bundle) {}

QString cf_FileManager::GetAppDirectoryString(int dir) const
{
    return CF_GUARDED(QString(), [&] {
        // The range test must come first, because dir indexes the name table below.
        CF_FAIL_IF(dir < kPostScriptResourcesDirectory || dir > kBlanksDirectory);
        const QString sharedSupport = mBundle.sharedSupportPath();
        CF_FAIL_IF(sharedSupport.isEmpty() || !QFileInfo(sharedSupport).isDir());
        return QDir(sharedSupport).filePath(QLatin1StringView(kAppDirectoryNames[dir]));
    });
}

QUrl cf_FileManager::GetAppDirectory(int dir) const
{
    return CF_GUARDED(QUrl(), [&] {
        // The inner call has already reported its failure; raising here logs this step too and
        // turns the null string into an empty URL.
        const QString path = GetAppDirectoryString(dir);
        CF_FAIL_IF(path.isNull());
        return QUrl::fromLocalFile(path + QLatin1Char('/'));
    });
}

QString cf_FileManager::GetAppCachesFolderForCurrentUser()
{
    return CF_GUARDED(QString(), [&] {
        // Held through the whole lookup, so that simultaneous first calls create and store the
        // folder one after the other.
        const std::lock_guard locker(mCachesFolderLock);
        if (mCachesFolder)
            return *mCachesFolder;
        const QString caches = pf::SpecialFolders::caches();
        CF_FAIL_IF(caches.isEmpty());
        const QString identifier = mBundle.identifier();
        // Without an identifier the path would be the caches folder itself, not one of the
        // program's own.
        CF_FAIL_IF(identifier.isEmpty());
        const QString folder = QDir(caches).filePath(identifier);
        std::error_code error;
        fs::create_directories(nativePath(folder), error);
        // A folder that already exists is no error. Otherwise the system's message is logged on
        // its own, and CF_FAIL then adds the usual entry and ends the call.
        if (error) {
            CReportError::ReportError(QString::fromStdString(error.message()), __FILE__, __LINE__);
            CF_FAIL();
        }
        // Stored only after success, so a failed call is tried again from the start next time.
        mCachesFolder.reset(folder);
        return folder;
    });
}

QString cf_FileManager::GetUserPicturePath() const
{
    return CF_GUARDED(QString(), [&] {
        const QString pictures = pf::SpecialFolders::pictures();
        CF_FAIL_IF(pictures.isEmpty());
        return pictures;
    });
}

QUrl cf_FileManager::GetSystemDirectory(Directory directory, DomainMask, bool) const
{
    // Qt answers absolute paths, so there is never a tilde to expand.
    return CF_GUARDED(QUrl(), [&] {
        const QStringList found = QStandardPaths::standardLocations(directory);
        // Having no location of this kind is an ordinary answer without a report, whereas an empty
        // first entry counts as a failure.
        if (found.isEmpty())
            return QUrl();
        CF_FAIL_IF(found.first().isEmpty());
        return QUrl::fromLocalFile(withoutTrailingSeparator(found.first()) + QLatin1Char('/'));
    });
}

bool cf_FileManager::IsUrlOfUserPictureFolder(const QUrl& url) const
{
    return IsUrlInsideFolder(url, pf::SpecialFolders::pictures());
}

bool cf_FileManager::IsUrlOfCollectionGraphicType(const QUrl& url) const
{
    return IsUrlInsideFolder(url, cf_GraphicCollectionsInfo::GraphicsPath(mBundle));
}

// An empty folder, as GraphicsPath returns after reporting its own failure, simply gives false. So
// does a URL that is not a local file, because its local path is empty.
bool cf_FileManager::IsUrlInsideFolder(const QUrl& url, const QString& folder) const
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(url.path().isEmpty());
        return !folder.isEmpty() && isStrictlyInside(url.toLocalFile(), folder);
    });
}

QString cf_FileManager::GetExsitPathOfUserPictureFolder(const QUrl& url) const
{
    return ExistingFolderAbove(url, pf::SpecialFolders::pictures());
}

QString cf_FileManager::GetExsitPathOfCollectionGraphicFolder(const QUrl& url) const
{
    return ExistingFolderAbove(url, cf_GraphicCollectionsInfo::GraphicsPath(mBundle));
}

QString cf_FileManager::ExistingFolderAbove(const QUrl& url, const QString& folder) const
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(url.isEmpty() || url.path().isEmpty());
        CF_FAIL_IF(folder.isEmpty() || !isStrictlyInside(url.toLocalFile(), folder));
        // Starts at the item's parent and climbs until a folder exists, at the latest "/". For
        // "/p/Pictures/a/b.png" with "a" missing the answer is "/p/Pictures"; if that is missing
        // too, the answer lies above the folder asked about.
        QString path = QFileInfo(QDir::cleanPath(url.toLocalFile())).path();
        while (!QFileInfo(path).isDir() && path != QLatin1String("/"))
            path = QFileInfo(path).path();
        return path;
    });
}

QUrl cf_FileManager::GetTemporaryDirectoryURL() const
{
    return CF_GUARDED(QUrl(), [&] {
        QString root = mBundle.infoValue(QLatin1StringView(kDeveloperTemporaryFolderKey)).toString();
        if (root.isEmpty())
            root = pf::SpecialFolders::temporary();
        const QString resolved = resolveSymlinks(root);
        CF_FAIL_IF(resolved.isEmpty());
        const QString identifier = mBundle.identifier();
        // The identifier becomes part of one folder name, so a separator in it would add levels
        // that ensurePrivateFolder does not check.
        CF_FAIL_IF(identifier.isEmpty() || !isPlainFileName(identifier));
        // Creates the shared root only. The two levels below go through ensurePrivateFolder, since
        // mkpath checks neither owner nor mode.
        CF_FAIL_IF(!QDir().mkpath(resolved));
        const QString userFolder =
            QDir(resolved).filePath(QStringLiteral("%1-%2").arg(identifier).arg(::geteuid()));
        // Must precede the process folder: once this level is closed to other users, they cannot
        // place anything under the name created next.
        CF_FAIL_IF(!ensurePrivateFolder(userFolder));
        const QString processFolder =
            QDir(userFolder).filePath(QString::number(QCoreApplication::applicationPid()));
        CF_FAIL_IF(!ensurePrivateFolder(processFolder));
        return QUrl::fromLocalFile(processFolder + QLatin1Char('/'));
    });
}

// Looks at the folders beside this process's own and takes their names as process numbers. Signal
// 0 sends nothing and only asks whether the process exists. A number since reused by another live
// process keeps its folder until a later call.
int cf_FileManager::DeleteTemporaryFoldersOfEndedRuns() const
{
    return CF_GUARDED(0, [&] {
        const QUrl own = GetTemporaryDirectoryURL();
        CF_FAIL_IF(own.isEmpty());
        // The separator is dropped first, because path() of "/t/id-501/4242/" would be the process
        // folder itself; without it the result is "/t/id-501".
        const QDir runs(QFileInfo(withoutTrailingSeparator(own.toLocalFile())).path());
        int deleted = 0;
        for (const QFileInfo& entry :
             runs.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
            bool number = false;
            const qint64 pid = entry.fileName().toLongLong(&number);
            // kill() takes 0 and negative numbers as process groups, and a number too large for
            // pid_t would be changed by the cast, so only positive values in range go on.
            if (!number || pid <= 0 || pid > std::numeric_limits<pid_t>::max() ||
                pid == QCoreApplication::applicationPid())
                continue;
            // Alive, or not ours to signal: kept.
            if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
                continue;
            if (Delete(QUrl::fromLocalFile(entry.filePath())))
                ++deleted;
        }
        return deleted;
    });
}

QString cf_FileManager::TemporaryItemPath(const QString& fileName) const
{
    // Tested before the folder is requested, so a bad name creates nothing.
    CF_FAIL_IF(!isPlainFileName(fileName));
    const QUrl folder = GetTemporaryDirectoryURL();
    CF_FAIL_IF(folder.isEmpty());
    return QDir(folder.toLocalFile()).filePath(fileName);
}

// The name is only found free, not reserved: no file is created. An extension with a separator
// makes TemporaryItemPath raise, which leaves the loop.
QUrl cf_FileManager::GetTemporaryFileURL(const QString& extension) const
{
    return CF_GUARDED(QUrl(), [&] {
        CF_FAIL_IF(extension.isNull());
        for (;;) {
            const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            const QString path = TemporaryItemPath(uuid + QLatin1Char('.') + extension);
            // exists() is false for a link with a missing target, hence the second test.
            if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
                return QUrl::fromLocalFile(path);
        }
    });
}

QUrl cf_FileManager::GetTemporaryPathWithFilename(const char* fileName) const
{
    return CF_GUARDED(QUrl(), [&] {
        // Plain ASCII reads the same in Latin-1, so the conversion below cannot alter the name.
        CF_FAIL_IF(!fileName || !isAscii(fileName));
        const QUrl url = QUrl::fromLocalFile(TemporaryItemPath(QString::fromLatin1(fileName)));
        if (IsExist(url) || QFileInfo(url.toLocalFile()).isSymLink())
            Delete(url);
        return url;
    });
}

QUrl cf_FileManager::GetTempFilePath(const char* name, const char* extension) const
{
    return CF_GUARDED(QUrl(), [&] {
        CF_FAIL_IF(!name || !*name || !extension || !*extension);
        // Separators in either part are caught once the name is joined, by TemporaryItemPath.
        const QString fileName = QString::fromUtf8(name) + QLatin1Char('.') + QString::fromUtf8(extension);
        return QUrl::fromLocalFile(TemporaryItemPath(fileName));
    });
}

QUrl cf_FileManager::ResolveSymlinksInFileURL(const QUrl& url) const
{
    return CF_GUARDED(QUrl(), [&] {
        CF_FAIL_IF(!url.isLocalFile() || url.path().isEmpty());
        const QString path = url.toLocalFile();
        QString resolved = resolveSymlinks(path);
        CF_FAIL_IF(resolved.isEmpty());
        // Resolving strips the final separator. It is put back because CreateDir accepts only
        // paths that end with one.
        if (path.endsWith(QLatin1Char('/')) && !resolved.endsWith(QLatin1Char('/')))
            resolved += QLatin1Char('/');
        return QUrl::fromLocalFile(resolved);
    });
}

bool cf_FileManager::IsExist(const QUrl& url) const
{
    const QUrl resolved = ResolveSymlinksInFileURL(url);
    return !resolved.isEmpty() && QFileInfo::exists(resolved.toLocalFile());
}

bool cf_FileManager::CreateFile(const QUrl& url, const QByteArray& data) const
{
    return CF_GUARDED(false, [&] {
        const QUrl resolved = ResolveSymlinksInFileURL(url);
        CF_FAIL_IF(resolved.isEmpty());
        const QString path = withoutTrailingSeparator(resolved.toLocalFile());
        const QFileInfo target(path);
        // A link still present after resolving has no existing target, so exists() alone would
        // miss it.
        CF_FAIL_IF(target.exists() || target.isSymLink());

        // Written beside and linked into place: the file appears whole or not at all, and a link
        // never replaces an item that appeared meanwhile.
        QTemporaryFile staged(target.absolutePath() + QStringLiteral("/.XXXXXX"));
        // The flush hands Qt's buffered bytes to the file, so a write error shows before the
        // target name exists.
        if (!staged.open() || staged.write(data) != data.size() || !staged.flush())
            return false;
        // Temporary files start out readable by their owner only; this gives the finished file
        // mode 0644 before it appears under its real name.
        staged.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::ReadOther);
        const std::string stagedPath = nativePath(staged.fileName());
        const std::string targetPath = nativePath(path);
        // A hard link needs both names on one file system, which is why the staged file lies in
        // the target's folder. link() fails if the name is taken. The staged name is removed when
        // the object goes, leaving the target as the file's name.
        return ::link(stagedPath.c_str(), targetPath.c_str()) == 0;
    });
}

bool cf_FileManager::Move(const QUrl& from, const QUrl& to) const
{
    return TransferItem(from, to, Transfer::Move);
}

bool cf_FileManager::Copy(const QUrl& from, const QUrl& to) const
{
    return TransferItem(from, to, Transfer::Copy);
}

bool cf_FileManager::TransferItem(const QUrl& from, const QUrl& to, Transfer transfer) const
{
    return CF_GUARDED(false, [&] {
        const QUrl resolvedFrom = ResolveSymlinksInFileURL(from);
        const QUrl resolvedTo = ResolveSymlinksInFileURL(to);
        CF_FAIL_IF(resolvedFrom.isEmpty() || resolvedTo.isEmpty());
        const QString source = withoutTrailingSeparator(resolvedFrom.toLocalFile());
        const QString destination = withoutTrailingSeparator(resolvedTo.toLocalFile());
        // Applies to copies as well as moves: a source in a folder the user cannot write to is
        // refused for both.
        if (source == destination || !QFileInfo::exists(source) || !isDeletable(source))
            return false;
        // Nothing is lost: an existing destination is never replaced.
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
            return false;
        if (transfer == Transfer::Copy)
            return copyItem(source, destination);

        std::error_code error;
        // A rename would silently replace an existing file, so the destination test above has to
        // come first.
        fs::rename(nativePath(source), nativePath(destination), error);
        // Success and every other error end here; only a move between file systems goes on to the
        // copy.
        if (error != std::errc::cross_device_link)
            return !error;
        // Another file system: copy, then remove the original once the copy is whole.
        if (!copyItem(source, destination)) {
            // Clears away a partial copy; the source has not been touched yet.
            fs::remove_all(nativePath(destination), error);
            return false;
        }
        // On failure remove_all returns the largest unsigned value, which is also above 0, so the
        // error must be tested too.
        return fs::remove_all(nativePath(source), error) > 0 && !error;
    });
}

bool cf_FileManager::Delete(const QUrl& url) const
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!url.isLocalFile() || url.path().isEmpty());
        const QString path = withoutTrailingSeparator(QDir::cleanPath(url.toLocalFile()));
        const QFileInfo item(path);
        // Only the parent is resolved: with /a/link pointing to /data, deleting "/a/link/x"
        // removes "/data/x", but deleting "/a/link" removes the link. The root has no file name
        // and is refused.
        const QString folder = resolveSymlinks(item.absolutePath());
        CF_FAIL_IF(folder.isEmpty() || item.fileName().isEmpty());
        std::error_code error;
        const auto removed = fs::remove_all(nativePath(QDir(folder).filePath(item.fileName())), error);
        // A missing item counts 0 removals and gives false without a report.
        return removed > 0 && !error;
    });
}

bool cf_FileManager::CreateDir(const QUrl& url) const
{
    return CF_GUARDED(false, [&] {
        const QUrl resolved = ResolveSymlinksInFileURL(url);
        CF_FAIL_IF(resolved.isEmpty());
        const QString path = resolved.toLocalFile();
        if (!path.endsWith(QLatin1Char('/')))
            return false;
        if (QFileInfo(path).isDir())
            return true;
        const QString folder = withoutTrailingSeparator(path);
        const QString parent = QFileInfo(folder).path();
        // Missing parents are made from the top down: for "/a/b/c/" with only "/a" present, the
        // inner call makes "/a/b" first. The root is its own parent, and the check on that ends
        // the recursion.
        if (!QFileInfo::exists(parent)) {
            CF_FAIL_IF(parent == folder);
            CreateDir(QUrl::fromLocalFile(withoutTrailingSeparator(parent) + QLatin1Char('/')));
        }
        return QDir().mkpath(folder);
    });
}
