#include "common/BRReportError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMutex>

#include "common/br_PrivateFiles.h"
#include "platform/SpecialFolders.h"

std::atomic<bool> BRReportError::s_bErrorReportingEnabled = false;
std::atomic<int> BRReportError::s_nErrorReportingDisableCount = 1;
bool BRReportError::s_bErrorFilepathInitialized = false;
std::string BRReportError::s_strErrorFilepath;

namespace {

// Reports come from the caller's thread and from worker threads: whole lines, one at a time.
QMutex& fileLock()
{
    static QMutex lock;
    return lock;
}

std::string shortStamp(const QLocale& locale)
{
    return BRReportError::GetStdString(locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

} // namespace

void BRReportError::InitErrorReporting()
{
    if (s_bErrorReportingEnabled)
        return;
    try {
        const std::string opening = "Error log file opened: " + shortStamp(QLocale()) + "\r\n\r\n";
        WriteStringToErrorFile(opening.c_str(), true);
    } catch (...) {
        // The log never reports its own failures.
    }
    s_bErrorReportingEnabled = true;
}

void BRReportError::TerminateErrorReporting()
{
    s_bErrorReportingEnabled = false;
    s_nErrorReportingDisableCount = 1;
}

void BRReportError::EnableErrorReporting()
{
    int count = s_nErrorReportingDisableCount;
    while (count > 0 && !s_nErrorReportingDisableCount.compare_exchange_weak(count, count - 1)) {
    }
}

void BRReportError::DisableErrorReporting()
{
    ++s_nErrorReportingDisableCount;
}

int BRReportError::ErrorReportingDisableCount()
{
    return s_nErrorReportingDisableCount;
}

bool BRReportError::ErrorReportingIsOn()
{
    return s_bErrorReportingEnabled;
}

const char* BRReportError::GetErrorFilepath()
{
    QMutexLocker locker(&fileLock());
    return s_bErrorFilepathInitialized ? s_strErrorFilepath.c_str() : nullptr;
}

void BRReportError::ReportError(const char* sourceFile, int sourceLine)
{
    if (!s_bErrorReportingEnabled)
        return;
    try {
        std::string entry = shortStamp(QLocale::system());
        entry += " : ";
        entry += sourceFile ? sourceFile : __FILE__;
        entry += ", Line " + std::to_string(sourceLine);
        ReportError(entry.c_str());
    } catch (...) {
    }
}

void BRReportError::ReportError(const char* sourceFile, int sourceLine, unsigned long)
{
    ReportError(sourceFile, sourceLine);
}

void BRReportError::ReportError(const char*, const char* sourceFile, int sourceLine)
{
    ReportError(sourceFile, sourceLine);
}

void BRReportError::ReportError(const char* text)
{
    if (!s_bErrorReportingEnabled || !text)
        return;
    try {
        const std::string line = std::string(text) + "\r\n";
        WriteStringToErrorFile(line.c_str(), false);
    } catch (...) {
    }
}

bool BRReportError::OpenErrorLogFile(bool overwrite)
{
    const QString name = QString::fromLatin1(s_szDefaultLogFilename);
    if (name.isEmpty())
        return false;
    const QString folder = pf::SpecialFolders::documents(true);
    if (folder.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(name);
    if (overwrite && QFile::exists(path) && !QFile::remove(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, br_PrivateFiles::kFile))
        return false;
    const std::string encoded = QFile::encodeName(path).toStdString();
    if (encoded.size() > kMaxFilepathLength)
        return false;
    s_strErrorFilepath = encoded;
    s_bErrorFilepathInitialized = true;
    return true;
}

void BRReportError::WriteStringToErrorFile(const char* text, bool overwrite)
{
    if (!text)
        return;
    QMutexLocker locker(&fileLock());
    if (!OpenErrorLogFile(overwrite) || !s_bErrorFilepathInitialized)
        return;
    QFile file(QFile::decodeName(s_strErrorFilepath.c_str()));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(text);
}

std::string BRReportError::GetStdString(const QString& string)
{
    return string.toUtf8().toStdString();
}
