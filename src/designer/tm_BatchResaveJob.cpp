#include "designer/tm_BatchResaveJob.h"

#include <algorithm>
#include <exception>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "designer/tm_DocumentFiles.h"
#include "designer/tm_ErrorObserver.h"
#include "designer/tm_ToolSink.h"
#include "document/mw_Document.h"
#include "persistence/corvane/cxd_Conversion.h"
#include "platform/DocumentTypes.h"
#include "platform/PrivateFile.h"
#include "platform/TypeIdentifiers.h"

namespace {

QString WithNativeExtension(const QString& path)
{
    const QFileInfo info(path);
    const QString base = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString name = base + QLatin1Char('.') + QLatin1StringView(tm_BatchResaveJob::kNativeExtension);
    return info.path() == QLatin1StringView(".") ? name : info.path() + QLatin1Char('/') + name;
}

// Removes a temporary file when the scope ends.
struct TemporaryFile
{
    QString path;
    ~TemporaryFile()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

} // namespace

std::vector<tm_BatchResaveJob::Entry> tm_BatchResaveJob::MatchDocuments(const QString& source,
                                                                        const QString& destinationFolder)
{
    std::vector<Entry> entries;
    QList<tm_DocumentFiles::Unreadable> unreadable;
    const std::optional<QStringList> files = tm_DocumentFiles::Collect(source, true, &unreadable);
    if (!files)
        return entries;
    for (const tm_DocumentFiles::Unreadable& item : unreadable)
        entries.push_back(Entry{item.path, QString(), QString(), item.reason});
    const QDir destination(destinationFolder);
    const bool single = !QFileInfo(source).isDir();
    const QDir root(QFileInfo(source).absoluteFilePath());
    std::map<QString, QString> taken; // destination -> the source that maps to it first
    for (const QString& file : *files) {
        const QString relative = single ? QFileInfo(file).fileName() : root.relativeFilePath(file);
        const QString target = QDir::cleanPath(destination.absoluteFilePath(WithNativeExtension(relative)));
        QDir().mkpath(QFileInfo(target).path());
        Entry entry{file, target, {}, {}};
        const auto [it, inserted] = taken.emplace(target, file);
        if (!inserted)
            entry.collidesWith = it->second;
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.source < b.source; });
    return entries;
}

bool tm_BatchResaveJob::ConvertDocument(const QString& source, const QString& destination, QString* reason)
{
    try {
        QUrl url = QUrl::fromLocalFile(source);
        TemporaryFile converted;
        QTemporaryDir copies;
        if (tm_DocumentFiles::KindOfFile(source) == tm_DocumentFiles::Kind::Sibling) {
            // The converter knows sibling documents by their own extension; an ".xml" one goes
            // through a copy that has it.
            const QString extension =
                pf::TypeIdentifiers::preferredExtension(pf::TypeIdentifiers::kSiblingDocument);
            if (QFileInfo(source).suffix().compare(extension, Qt::CaseInsensitive) != 0) {
                const QString copy = copies.filePath(QStringLiteral("document.") + extension);
                if (!copies.isValid() || !QFile::copy(source, copy) ||
                    !QFile::setPermissions(copy, pf::PrivateFile::kPermissions)) {
                    if (reason)
                        *reason =
                            QStringLiteral("The sibling-format document could not be copied for conversion.");
                    return false;
                }
                url = QUrl::fromLocalFile(copy);
            }
            url = cxd_Conversion::ConvertToNativeFile(url, QUrl(), 0);
            if (url.isEmpty()) {
                if (reason)
                    *reason = QStringLiteral("The sibling-format document could not be converted.");
                return false;
            }
            converted.path = url.toLocalFile();
        }
        const QString native = pf::DocumentTypes::main().defaultType();
        mw_Document document;
        pf::Document::Error error;
        if (!document.readAsDocumentFile(url, native, &error)) {
            if (reason)
                *reason = QString(error.message + QLatin1Char(' ') + error.reason).trimmed();
            return false;
        }
        // Saving what could be read would pass a damaged document off as whole.
        if (document.wasReadPartially()) {
            if (reason)
                *reason =
                    QStringLiteral("Not saved: the document is damaged and could be read only in part.");
            return false;
        }
        if (!document.saveToUrl(QUrl::fromLocalFile(destination), native, pf::Document::SaveOperation::SaveTo,
                                &error)) {
            if (reason)
                *reason = QString(error.message + QLatin1Char(' ') + error.reason).trimmed();
            return false;
        }
        return true;
    } catch (const std::exception& exception) {
        if (reason)
            *reason = QStringLiteral("[EXCEPTION FROM SYSTEM]: %1").arg(QString::fromUtf8(exception.what()));
        return false;
    }
}

tm_BatchResaveJob::tm_BatchResaveJob(const QString& source, const QString& destinationFolder,
                                     const QString& reportFolder, tm_ToolSink& sink, Mode mode)
    : mSource(source), mDestination(destinationFolder), mSink(sink), mMode(mode),
      mReport(QDir(reportFolder).filePath(QString::fromLatin1(kReportFileName)))
{}

tm_BatchResaveJob::~tm_BatchResaveJob() = default;

bool tm_BatchResaveJob::begin()
{
    mStopped = false;
    mReport.create();
    mReport.resetCounters();
    mReport.log(QStringLiteral("\r\n** Log Begin **\r\n"));
    if (mMode == Mode::Windowed)
        mSink.appendToConsole(QStringLiteral("Checking files under source location...\r\n"));
    mEntries = MatchDocuments(mSource, mDestination);
    mNext = 0;
    mSink.setProgressRange(fileCount());
    mSink.setProgressValue(0);
    mObserver = std::make_unique<tm_ErrorObserver>(
        [this](const QString& line) { mReport.recordFileProcessingError(line); });
    return !mReport.failed();
}

bool tm_BatchResaveJob::hasNext() const
{
    return !mStopped && mNext < mEntries.size();
}

void tm_BatchResaveJob::processNext()
{
    if (!hasNext())
        return;
    const Entry& entry = mEntries[mNext++];
    mReport.beginProcessingFile(entry.source);
    if (mMode == Mode::Windowed)
        mSink.appendToConsole(QStringLiteral("Processing: %1\r\n").arg(entry.source));
    QString reason;
    bool converted = false;
    if (!entry.unreadable.isEmpty())
        reason = QStringLiteral("Cannot be read: %1 %2").arg(entry.source, entry.unreadable);
    else if (!entry.collidesWith.isEmpty())
        reason =
            QStringLiteral("Not saved: %1 is saved as %2 already").arg(entry.collidesWith, entry.destination);
    else
        converted = ConvertDocument(entry.source, entry.destination, &reason);
    if (!converted) {
        if (mMode == Mode::Windowed)
            mSink.appendToConsole(QStringLiteral("Convert failed for file: %1\r\n").arg(entry.source));
        if (mMode == Mode::CommandLine)
            mReport.recordFileProcessingError(QStringLiteral("Can not Convert file (Got Unknown Exception)"));
        if (!reason.isEmpty())
            mReport.recordFileProcessingError(reason);
    }
    mReport.endProcessingFile();
    mSink.setProgressValue(int(mNext));
    if (mMode == Mode::CommandLine)
        mSink.appendToConsole(QStringLiteral("*"));
}

void tm_BatchResaveJob::end()
{
    mObserver.reset();
    const int processed = mReport.processedCount();
    const int withErrors = mReport.filesWithErrors();
    if (mMode == Mode::Windowed)
        mSink.appendToConsole(QStringLiteral("Done! Summary:Files Processed: %1 with Errors:%2\r\n")
                                  .arg(processed)
                                  .arg(withErrors));
    mSink.setProgressValue(0);
    const QString separator = QString::fromLatin1(tm_ToolReport::kSeparator);
    mReport.log(separator + QStringLiteral("\r\n") +
                QStringLiteral("Summary: Files Processed: %1, and Files with Errors:%2\r\n")
                    .arg(processed)
                    .arg(withErrors) +
                separator + QStringLiteral("** Log End **\n"));
    if (mMode == Mode::CommandLine)
        mSink.appendToConsole(QStringLiteral("Done! Summary:Files Processed: %1 Files with Errors:%2")
                                  .arg(processed)
                                  .arg(withErrors));
    mStopped = true;
}
