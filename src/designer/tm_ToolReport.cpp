#include "designer/tm_ToolReport.h"

#include <QFile>

#include "foundation/CReportError.h"
#include "platform/PrivateFile.h"

tm_ToolReport::tm_ToolReport(const QString& path) : mPath(path) {}

void tm_ToolReport::fail(const QString& reason)
{
    if (mError.isEmpty())
        mError = reason;
    CReportError::ReportError(reason, __FILE__, __LINE__);
}

bool tm_ToolReport::create()
{
    if (mPath.isEmpty()) {
        fail(QStringLiteral("No report file"));
        return false;
    }
    QFile file(mPath);
    // Reports name the person's files: they are theirs alone.
    if (!pf::PrivateFile::openForAppend(file)) {
        fail(QStringLiteral("Cannot create the report file %1: %2").arg(mPath, file.errorString()));
        return false;
    }
    return true;
}

bool tm_ToolReport::log(const QString& text)
{
    if (mPath.isEmpty()) {
        fail(QStringLiteral("No report file"));
        return false;
    }
    QFile file(mPath);
    const QByteArray bytes = text.toUtf8();
    if (!pf::PrivateFile::openForAppend(file) || file.write(bytes) != bytes.size()) {
        fail(QStringLiteral("Cannot write the report file %1: %2").arg(mPath, file.errorString()));
        return false;
    }
    return true;
}

void tm_ToolReport::resetCounters()
{
    mProcessedCount = 0;
    mFilesWithErrors = 0;
}

void tm_ToolReport::beginProcessingFile(const QString& path)
{
    ++mProcessedCount;
    mCurrentFile = path;
    mFindings.clear();
    mCurrentHasErrors = false;
}

void tm_ToolReport::recordFileProcessingError(const QString& text)
{
    mFindings.append(text);
    mCurrentHasErrors = true;
}

void tm_ToolReport::recordFileNote(const QString& text)
{
    mFindings.append(text);
}

void tm_ToolReport::endProcessingFile()
{
    if (!mFindings.isEmpty()) {
        if (mCurrentHasErrors)
            ++mFilesWithErrors;
        QString entry = (mCurrentHasErrors ? QStringLiteral("Error(s) Processing File: %1")
                                           : QStringLiteral("Note(s) on File: %1"))
                            .arg(mCurrentFile);
        for (const QString& finding : std::as_const(mFindings))
            entry += QStringLiteral("\r\n") + finding;
        log(entry + QLatin1Char('\n'));
    }
    mCurrentFile.clear();
    mFindings.clear();
    mCurrentHasErrors = false;
}
