#include "designer/tm_CommandLine.h"

#include <cstdio>

#include <QFileInfo>
#include <QTextStream>

#include "designer/tm_BatchResaveJob.h"
#include "designer/tm_DocumentIndexer.h"
#include "designer/tm_DocumentIndexerController.h"
#include "designer/tm_DocumentReportJob.h"
#include "designer/tm_ToolSink.h"
#include "platform/SpecialFolders.h"

namespace tm_CommandLine {

namespace {

class StreamSink : public tm_ToolSink
{
public:
    explicit StreamSink(QTextStream& out) : mOut(out) {}
    void appendToConsole(const QString& text) override { mOut << text << Qt::flush; }

private:
    QTextStream& mOut;
};

QString ReportFolder(const QString& folder)
{
    return folder.isEmpty() ? pf::SpecialFolders::documents(true) : folder;
}

bool Exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

template <class Job> int RunToEnd(Job& job, QTextStream& errors)
{
    job.begin();
    while (job.hasNext())
        job.processNext();
    job.end();
    if (job.report().failed()) {
        errors << job.report().errorString() << '\n' << Qt::flush;
        return kExitSomeFileFailed;
    }
    return job.clean() ? kExitOk : kExitSomeFileFailed;
}

} // namespace

int BatchResave(const QString& srcFolder, const QString& dstFolder, QTextStream& out, QTextStream& errors,
                const QString& reportFolder)
{
    if (!Exists(srcFolder) || !QFileInfo(dstFolder).isDir()) {
        errors << "Please input valid location first!\n" << Qt::flush;
        return kExitUsage;
    }
    StreamSink sink(out);
    tm_BatchResaveJob job(srcFolder, dstFolder, ReportFolder(reportFolder), sink,
                          tm_BatchResaveJob::Mode::CommandLine);
    return RunToEnd(job, errors);
}

int DocumentReport(const QString& srcFolder, QTextStream& out, QTextStream& errors,
                   const QString& reportFolder)
{
    if (!Exists(srcFolder)) {
        errors << "Please input valid location first!\n" << Qt::flush;
        return kExitUsage;
    }
    StreamSink sink(out);
    tm_DocumentReportJob job(srcFolder, ReportFolder(reportFolder), sink,
                             tm_DocumentReportJob::Mode::CommandLine);
    return RunToEnd(job, errors);
}

int BatchResave(const QString& srcFolder, const QString& dstFolder)
{
    QTextStream out(stdout);
    QTextStream errors(stderr);
    return BatchResave(srcFolder, dstFolder, out, errors);
}

int DocumentReport(const QString& srcFolder)
{
    QTextStream out(stdout);
    QTextStream errors(stderr);
    return DocumentReport(srcFolder, out, errors);
}

int IndexLayouts(QTextStream& out, QTextStream& errors)
{
    const auto collections = tm_DocumentIndexerController::collectionsToIndex();
    if (collections.isEmpty()) {
        errors << "The bundle names no template collection.\n" << Qt::flush;
        return kExitUsage;
    }
    tm_DocumentIndexer indexer;
    indexer.setConsole([&out](const QString& line) { out << line << '\n' << Qt::flush; });
    indexer.indexCollections(collections);
    out << indexer.activeDescription() << '\n' << Qt::flush;
    if (indexer.collectionsIndexed() != collections.size()) {
        errors << "Some template collection could not be indexed; see the error log.\n" << Qt::flush;
        return kExitSomeFileFailed;
    }
    return kExitOk;
}

int IndexLayouts()
{
    QTextStream out(stdout);
    QTextStream errors(stderr);
    return IndexLayouts(out, errors);
}

} // namespace tm_CommandLine
