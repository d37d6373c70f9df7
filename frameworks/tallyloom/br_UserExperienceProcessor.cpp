/*
 * Looks after the usage log files from creation to upload. logEvents() first runs
 * validateCurrentLogFile(), which may start a new file and have the format handler write its
 * header, then appends to whatever file is current. flush() prunes the folder and passes the other
 * files to the web service, which knows this object as its delegate and can have files deleted
 * through removeLogFile(). The folder and header are built on first use and kept; the current path
 * sits behind a mutex and the stop flag is atomic, because other threads may use them.
 */
#include "tallyloom/br_UserExperienceProcessor.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QUuid>

#include "common/br_Failure.h"
#include "common/br_PrivateFiles.h"
#include "tallyloom/UserExperienceContants.h"
#include "tallyloom/br_UserExperienceBinaryHandler.h"
#include "tallyloom/br_UserExperienceXmlHandler.h"

namespace UEC = UserExperienceContants;

namespace {

const QString kXml = QStringLiteral("Xml");
const QString kBinary = QStringLiteral("Binary");

// A new file never replaces an existing one; its name looks this many seconds ahead for a free stamp.
constexpr int kNameAttempts = 60;

qint64 stampOf(const QString& path)
{
    // "20240305140709.xml" gives 20240305140709. A base name that is not a number gives 0 and so
    // counts as the oldest when pruning.
    return QFileInfo(path).completeBaseName().toLongLong();
}

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

br_UserExperienceProcessor::br_UserExperienceProcessor(const br_UserExperienceSettings& settings)
    : mSettings(settings),
      mWebService(settings.serviceURL, settings.serviceNamespace, settings.serviceTimeout)
{
    // The service is a member, so the pointer it receives does not outlive its target.
    mWebService.setDelegate(this);
    // An unknown format leaves the handler null. No file is made then either, because
    // createLogFile() fails on the empty extension.
    if (mSettings.logFileFormat == kXml)
        mEventHandler = std::make_unique<br_UserExperienceXmlHandler>();
    else if (mSettings.logFileFormat == kBinary)
        mEventHandler = std::make_unique<br_UserExperienceBinaryHandler>();
}

br_UserExperienceProcessor::~br_UserExperienceProcessor() = default;

QString br_UserExperienceProcessor::logFileExtension() const
{
    if (mSettings.logFileFormat == kBinary)
        return QStringLiteral("dat");
    if (mSettings.logFileFormat == kXml)
        return QStringLiteral("xml");
    return {};
}

QString br_UserExperienceProcessor::currentLogFile() const
{
    QMutexLocker locker(&mCurrentLock);
    return mCurrentLogFile;
}

void br_UserExperienceProcessor::setCurrentLogFile(const QString& path)
{
    QMutexLocker locker(&mCurrentLock);
    mCurrentLogFile = path;
}

QString br_UserExperienceProcessor::logsDirectory()
{
    // Only a success is remembered; after a failure the next call tries again.
    if (!mLogsDirectory.isEmpty())
        return mLogsDirectory;
    return BR_GUARDED(QString(), [&] {
        BR_FAIL_IF(mSettings.bundleName.isEmpty());
        // The name becomes a single folder below the products folder, so a separator or ".." must
        // not lead elsewhere.
        BR_FAIL_IF(mSettings.bundleName.contains(u'/') || mSettings.bundleName == u"..");
        BR_FAIL_IF(mSettings.logsRoot.isEmpty());
        // The folder of every product's logs holds the user identifier too: both are the user's alone.
        const QString products =
            QDir::cleanPath(QDir(mSettings.logsRoot).absoluteFilePath(QLatin1String(UEC::logFileFolderName)));
        const QString folder = QDir::cleanPath(QDir(products).filePath(mSettings.bundleName));
        BR_FAIL_IF(!br_PrivateFiles::makeFolder(products) || !br_PrivateFiles::makeFolder(folder));
        mLogsDirectory = folder;
        return mLogsDirectory;
    });
}

QString br_UserExperienceProcessor::userIdentifier()
{
    return BR_GUARDED(QString(), [&] {
        const QString folder = logsDirectory();
        BR_FAIL_IF(folder.isEmpty());
        BR_FAIL_IF(mSettings.userName.isEmpty() || mSettings.userName.contains(u'/'));
        // One identifier per user, beside the folders of every product.
        const QString path = QDir::cleanPath(QDir(folder).filePath(u"../" + mSettings.userName + u".dat"));
        if (!QFile::exists(path)) {
            QSaveFile file(path);
            BR_FAIL_IF(!file.open(QIODevice::WriteOnly) || !file.setPermissions(br_PrivateFiles::kFile));
            // The result is not checked here because QSaveFile remembers a write error and
            // commit() then fails. The real path appears only on commit, so a failed write leaves
            // no partial identifier behind.
            file.write(uuidText().toUtf8());
            BR_FAIL_IF(!file.commit());
        }
        QFile file(path);
        BR_FAIL_IF(!file.open(QIODevice::ReadOnly));
        const QString identifier = QString::fromUtf8(file.readAll());
        // An existing file of another length is refused, not replaced, since the header field has
        // exactly this width.
        BR_FAIL_IF(identifier.size() != UEC::userIDLength);
        return identifier;
    });
}

QVariantMap br_UserExperienceProcessor::headerInfo()
{
    if (!mHeaderInfo.isEmpty())
        return mHeaderInfo;
    return BR_GUARDED(QVariantMap(), [&] {
        BR_FAIL_IF(mSettings.bundleName.isEmpty() || mSettings.bundleVersion.isNull());
        BR_FAIL_IF(!mSettings.productID.isValid() || mSettings.productID.isNull());
        // Drawn once and kept with the header, so each file this processor starts carries the same
        // instance identifier.
        const QString instance = uuidText();
        const QString user = userIdentifier();
        BR_FAIL_IF(user.isEmpty());
        mHeaderInfo = {
            {QLatin1String(kBRUserExperienceProductName), mSettings.bundleName},
            {QLatin1String(kBRUserExperienceProductVersion), mSettings.bundleVersion},
            {QLatin1String(kBRUserExperienceProductID), mSettings.productID},
            {QLatin1String(kBRUserExperienceUserID), user},
            {QLatin1String(kBRUserExperienceInstanceID), instance},
        };
        return mHeaderInfo;
    });
}

QString br_UserExperienceProcessor::createLogFile()
{
    return BR_GUARDED(QString(), [&] {
        const QString folder = logsDirectory();
        const QString extension = logFileExtension();
        BR_FAIL_IF(folder.isEmpty() || extension.isEmpty());
        // Names are creation times; a name already taken (a new file within the same second) moves
        // on by a second rather than wiping the earlier file.
        const QDateTime now = QDateTime::currentDateTime();
        // If 20240305140709 is taken, 20240305140710 is tried next, up to 59 seconds ahead of now.
        QString path;
        for (int second = 0; second < kNameAttempts; ++second) {
            const QString stamp =
                QLocale::c().toString(now.addSecs(second), QStringLiteral("yyyyMMddHHmmss"));
            path = QDir(folder).filePath(stamp + u'.' + extension);
            if (!QFile::exists(path))
                break;
        }
        // The loop can also end with all its names taken, leaving the last one tried in path.
        BR_FAIL_IF(QFile::exists(path));
        QFile file(path);
        // NewOnly makes the open fail if the file appeared since the check, so nothing is
        // overwritten. The permissions apply from creation, leaving no moment with wider access.
        BR_FAIL_IF(!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, br_PrivateFiles::kFile));
        return path;
    });
}

bool br_UserExperienceProcessor::validateCurrentLogFile()
{
    return BR_GUARDED(false, [&] {
        const QString current = currentLogFile();
        if (!current.isEmpty()) {
            const QFileInfo info(current);
            // A file exactly at the limit is still used. The size is checked before a batch is
            // appended, so a file can end up larger than the limit by that batch. A current file
            // that has been deleted is replaced as well.
            if (info.exists() && info.size() <= UEC::logFileSizeLimit)
                return false;
        }
        // Cleared first, so that if no new file can be started, logEvents() finds no current file
        // and stops instead of adding to the old one.
        setCurrentLogFile(QString());
        const QString path = createLogFile();
        BR_FAIL_IF(path.isEmpty());
        if (mEventHandler && !mEventHandler->recordHeader(headerInfo(), path)) {
            // A file without its header would take no events (XML) or unreadable ones (binary) for
            // the rest of the run: drop it, so the next batch tries a new file.
            QFile::remove(path);
            BR_FAIL();
        }
        // The path becomes current only once the header is in the file, so events cannot come
        // before it.
        setCurrentLogFile(path);
        return true;
    });
}

void br_UserExperienceProcessor::logEvents(const QList<br_DataPackage>& events)
{
    BR_GUARDED_VOID([&] {
        // The result is ignored because false means either that the current file is still good or
        // that starting one failed. The path read next tells the two apart.
        validateCurrentLogFile();
        const QString current = currentLogFile();
        BR_FAIL_IF(current.isEmpty());
        if (mEventHandler)
            mEventHandler->recordDataPackages(events, current);
    });
}

void br_UserExperienceProcessor::logEvent(const br_DataPackage& event)
{
    logEvents({event});
}

void br_UserExperienceProcessor::removeLogFile(const QString& fileName)
{
    BR_GUARDED_VOID([&] {
        BR_FAIL_IF(fileName.isEmpty() || fileName.contains(u'/') || fileName == u"." || fileName == u"..");
        const QString folder = logsDirectory();
        BR_FAIL_IF(folder.isEmpty());
        const QString path = QDir(folder).filePath(fileName);
        // A file that is already gone counts as removed.
        if (QFile::exists(path))
            BR_FAIL_IF(!QFile::remove(path));
    });
}

QStringList br_UserExperienceProcessor::logFilesInFolder(const QString& folder) const
{
    QStringList files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Both extensions are accepted whatever the configured format, so files written under the
        // other format are also pruned and sent.
        if (entry.suffix() == u"xml" || entry.suffix() == u"dat")
            files.append(entry.absoluteFilePath());
    }
    return files;
}

void br_UserExperienceProcessor::pruneLogFiles(QStringList& files) const
{
    if (files.size() <= UEC::logFileNumberLimit)
        return;
    // Sorting works on a copy, so the caller's list keeps its name order. The current file counts
    // toward the limit like the others.
    QStringList oldestFirst = files;
    std::stable_sort(oldestFirst.begin(), oldestFirst.end(),
                     [](const QString& a, const QString& b) { return stampOf(a) < stampOf(b); });
    // With three files more than the limit, the three with the lowest stamps go. One that cannot
    // be deleted is reported and stays in the caller's list, so it can still be sent.
    const qsizetype excess = oldestFirst.size() - UEC::logFileNumberLimit;
    for (qsizetype i = 0; i < excess; ++i) {
        if (QFile::remove(oldestFirst[i]))
            files.removeOne(oldestFirst[i]);
        else
            BRReportError::ReportError(__FILE__, __LINE__);
    }
}

void br_UserExperienceProcessor::stopUploads()
{
    // The flag must be set before the abort. The other way round, the worker could start on the
    // next file between the two steps.
    mStopped = true;
    mWebService.abort();
}

void br_UserExperienceProcessor::flush()
{
    BR_GUARDED_VOID([&] {
        const QString folder = logsDirectory();
        BR_FAIL_IF(folder.isEmpty());
        QStringList files = logFilesInFolder(folder);
        if (files.isEmpty())
            return;
        pruneLogFiles(files);
        for (const QString& file : std::as_const(files)) {
            // Checked before each file, because aborting ends only the upload in progress.
            if (mStopped)
                return;
            // The current file is still being appended to. The paths are compared as text, which
            // works because logsDirectory() is absolute and cleaned, like the listed entries.
            if (file != currentLogFile())
                mWebService.sendLogFile(file);
        }
    });
}
