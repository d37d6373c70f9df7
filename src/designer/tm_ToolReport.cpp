#include "designer/tm_ToolReport.h"

#include <QFile>

#include "foundation/CReportError.h"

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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size()) {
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
    mErrors.clear();
}

void tm_ToolReport::recordFileProcessingError(const QString& text)
{
    mErrors.append(text);
}

void tm_ToolReport::endProcessingFile()
{
    if (!mErrors.isEmpty()) {
        ++mFilesWithErrors;
        QString entry = QStringLiteral("Error(s) Processing File: %1").arg(mCurrentFile);
        for (const QString& error : std::as_const(mErrors))
            entry += QStringLiteral("\r\n") + error;
        log(entry + QLatin1Char('\n'));
    }
    mCurrentFile.clear();
    mErrors.clear();
}
