/*
 * Formats failure reports as text lines, appends them to a log file and passes them to an
 * observer. The overloads that take a source position build up the text and end in the one that
 * takes a finished line, which does the writing and notifying. Until InitErrorReporting has set
 * the enabled flag, reports are dropped. The path is worked out again for each line, so a write
 * that finds no folder does not stop later ones.
 */
#include "foundation/CReportError.h"

#include <cstdarg>
#include <mutex>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

#include "foundation/CReportErrorObserver.h"
#include "platform/PrivateFile.h"
#include "platform/SpecialFolders.h"

CReportErrorObserver* CReportError::m_pErrorObserver = nullptr;
bool CReportError::s_bErrorReportingEnabled = false;
int CReportError::s_nErrorReportingDisableCount = 1;
bool CReportError::s_bErrorFilepathInitialized = false;
std::string CReportError::s_strErrorFilepath;
cf_AutoRef<QString> CReportError::s_cfstrErrorLogFilename;

namespace {

// Reports may come from worker threads; the path and the file are touched under this lock.
std::mutex& fileLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

void CReportError::InitErrorReporting(const QString& logFileName)
{
    if (s_bErrorReportingEnabled)
        return;
    try {
        // Only a null name selects the default. An empty, non-null name is kept, and
        // OpenErrorLogFile then refuses it, so no file is written.
        s_cfstrErrorLogFilename.reset(logFileName.isNull() ? QString::fromLatin1(s_szDefaultLogFilename)
                                                           : logFileName);
        const QString stamp = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
        const std::string header = "Error log file opened: " + stamp.toStdString() + "\r\n\r\n";
        WriteStringToErrorFile(header.c_str(), true);
        // Set after the header, so no report can precede it in the file. The writer returns no
        // result, so this is reached even when the header could not be written.
        s_bErrorReportingEnabled = true;
    } catch (...) {
        // The log cannot report its own failures.
    }
}

void CReportError::EnableErrorReporting()
{
    ++s_nErrorReportingDisableCount;
}

int CReportError::DisableErrorReporting()
{
    if (s_nErrorReportingDisableCount > 0)
        --s_nErrorReportingDisableCount;
    return s_nErrorReportingDisableCount;
}

void CReportError::TerminateErrorReporting()
{
    // The file name, path and observer stay as they are. A later InitErrorReporting runs in full
    // again and recreates the file.
    s_bErrorReportingEnabled = false;
    s_nErrorReportingDisableCount = 1;
}

bool CReportError::ErrorReportingIsOn()
{
    return s_bErrorReportingEnabled;
}

const char* CReportError::GetErrorFilepath()
{
    const std::lock_guard locker(fileLock());
    return s_bErrorFilepathInitialized ? s_strErrorFilepath.c_str() : nullptr;
}

void CReportError::RegisterErrorObserver(CReportErrorObserver* observer)
{
    m_pErrorObserver = observer;
}

void CReportError::ReportError(const char* line)
{
    if (!s_bErrorReportingEnabled || !line)
        return;
    try {
        const std::string text = std::string(line) + "\r\n";
        WriteStringToErrorFile(text.c_str(), false);
        // The write has released the file lock by now, so an observer can call GetErrorFilepath
        // without deadlock. It gets the line even if the file could not be written.
        if (CReportErrorObserver* observer = m_pErrorObserver)
            observer->ReceiveErrorMessage(text.c_str());
    } catch (...) {
    }
}

void CReportError::ReportError(const char* message, const char* sourceFile, int sourceLine)
{
    if (!s_bErrorReportingEnabled)
        return;
    try {
        const QString stamp = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
        std::string line = stamp.toStdString();
        line += " : ";
        // Without a source file the line names this one. For "disk full", Foo.cpp and 42 the text
        // after the stamp is " : Foo.cpp(42):disk full".
        line += sourceFile ? sourceFile : __FILE__;
        line += '(' + std::to_string(sourceLine) + ')';
        if (message && *message) {
            line += ':';
            line += message;
        }
        ReportError(line.c_str());
    } catch (...) {
    }
}

void CReportError::ReportError(const QString& message, const char* sourceFile, int sourceLine)
{
    if (!s_bErrorReportingEnabled)
        return;
    ReportError(message.toUtf8().constData(), sourceFile, sourceLine);
}

void CReportError::ReportError(const char* sourceFile, int sourceLine, unsigned long errorNumber)
{
    if (!s_bErrorReportingEnabled)
        return;
    // The signed cast brings back negative codes passed as unsigned: the largest unsigned long
    // prints as -1.
    const std::string message = "Error number = " + std::to_string(static_cast<long>(errorNumber));
    ReportError(message.c_str(), sourceFile, sourceLine);
}

void CReportError::ReportError(const char* sourceFile, int sourceLine)
{
    ReportError(static_cast<const char*>(nullptr), sourceFile, sourceLine);
}

void CReportError::TraceError(const char*, ...) {}

// Opens nothing itself: it finds the path, removes an old log when asked and records the path for
// the writer. The caller must already hold fileLock, which is not recursive.
bool CReportError::OpenErrorLogFile(bool recreate)
{
    if (s_cfstrErrorLogFilename.isEmpty() || s_cfstrErrorLogFilename.get().isEmpty())
        return false;
    const QString folder = pf::SpecialFolders::documents(true);
    if (folder.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(s_cfstrErrorLogFilename.get());
    // Failing here keeps a new header from being appended to the lines of an old log that could
    // not be removed.
    if (recreate && QFile::exists(path) && !QFile::remove(path))
        return false;
    s_strErrorFilepath = QFile::encodeName(path).toStdString();
    s_bErrorFilepathInitialized = true;
    return true;
}

void CReportError::WriteStringToErrorFile(const char* text, bool recreate)
{
    if (!text)
        return;
    const std::lock_guard locker(fileLock());
    if (!OpenErrorLogFile(recreate))
        return;
    QFile file(QFile::decodeName(s_strErrorFilepath.c_str()));
    // The log names the person's files: it is theirs alone.
    if (pf::PrivateFile::openForAppend(file))
        file.write(text);
}
