// The batch re-save of a tree of 200 generated documents of every project type, beside the
// persistence layer's own read and write of the same files, in the same run.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QUrl>

#include "designer/tm_BatchResaveJob.h"
#include "designer/tm_ToolSink.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"
#include "ThreadTime.h"
#include "support/SampleProject.h"
#include "RunCounts.h"
#include "RunFolder.h"

namespace {

// Ten of each type; a run that only checks the benchmark still works takes one of each.
int documents()
{
    return benchrun::once() ? 20 : 200;
}
constexpr char kTypes[][5] = {"MWBC", "MWBN", "MWCL", "MWCR", "MWCT", "MWEG", "MWEN", "MWFX", "MWGC", "MWIN",
                              "MWLB", "MWLH", "MWMS", "MWNL", "MWPC", "MWPD", "MWPH", "MWSB", "MWSN", "MWTS"};

class NullSink : public tm_ToolSink
{
public:
    void appendToConsole(const QString&) override {}
};

struct Tree
{
    QStringList files;
    QString source() const { return benchrun::runFolder().path() + QStringLiteral("/in"); }
    QString destination() const { return benchrun::runFolder().path() + QStringLiteral("/out"); }
    QString reports() const { return benchrun::runFolder().path() + QStringLiteral("/reports"); }
};

// Two panels of six sites, or as many panels as a new project of the type has where the type keeps its
// count (cards).
std::unique_ptr<dm_MWModel> SampleOfType(OSType type)
{
    auto model = pwtest::makeSampleProject(2, 6, type);
    if (model && !ds_FileRegistry::Instance().WriteRefusal(*model).isEmpty()) {
        const auto fresh = dm_MWModelRegistry::TheRegistry().MakeModel(type, 2, QString());
        model = pwtest::makeSampleProject(fresh ? int(fresh->GetPanelCount()) : 2, 6, type);
    }
    return model;
}

// Written once for the whole run: ten documents of each type, two folders deep.
const Tree& tree()
{
    static Tree* const made = [] {
        auto* tree = new Tree;
        for (int i = 0; i < documents(); ++i) {
            const auto& type = kTypes[i % std::size(kTypes)];
            const QString path = QStringLiteral("%1/%2/%3/doc%4.plwx")
                                     .arg(tree->source(), QString::fromLatin1(type))
                                     .arg(i % 3)
                                     .arg(i);
            QDir().mkpath(QFileInfo(path).path());
            const auto model = SampleOfType(dm_MWModelRegistry::FourCharCode(type));
            if (!model || !ds_FileRegistry::Instance().FormatModel(QUrl::fromLocalFile(path), *model, 0))
                qFatal("cannot write %s", qPrintable(path));
            tree->files.append(path);
        }
        QDir().mkpath(tree->destination());
        QDir().mkpath(tree->reports());
        return tree;
    }();
    return *made;
}

void resave()
{
    NullSink sink;
    tm_BatchResaveJob job(tree().source(), tree().destination(), tree().reports(), sink,
                          tm_BatchResaveJob::Mode::CommandLine);
    job.begin();
    while (job.hasNext())
        job.processNext();
    job.end();
    if (!job.clean())
        qFatal("the batch re-save failed");
}

void readAndWrite()
{
    const QDir source(tree().source());
    for (const QString& file : tree().files) {
        ds_FileRegistry::ReadStatus status;
        const auto model =
            ds_FileRegistry::Instance().MakeModel(QUrl::fromLocalFile(file), 0, 2, QString(), &status);
        const QString target = tree().destination() + QLatin1Char('/') + source.relativeFilePath(file);
        if (!model || !ds_FileRegistry::Instance().FormatModel(QUrl::fromLocalFile(target), *model, 0))
            qFatal("cannot read and write %s", qPrintable(file));
    }
}

void BM_BatchResave(benchmark::State& state)
{
    tree();
    for (auto _ : state)
        resave();
}
BENCHMARK(BM_BatchResave)->Unit(benchmark::kMillisecond);

void BM_PersistenceReadWrite(benchmark::State& state)
{
    tree();
    for (auto _ : state)
        readAndWrite();
}
BENCHMARK(BM_PersistenceReadWrite)->Unit(benchmark::kMillisecond);

// Both in turn; "ratio" is the batch re-save's time over the persistence layer's.
void BM_ResaveRatio(benchmark::State& state)
{
    tree();
    double tool = 0;
    double below = 0;
    for (auto _ : state) {
        tool += secondsOf(resave);
        below += secondsOf(readAndWrite);
    }
    state.counters["resave_ms"] = 1000 * tool / double(state.iterations());
    state.counters["persistence_ms"] = 1000 * below / double(state.iterations());
    state.counters["ratio"] = tool / below;
}
BENCHMARK(BM_ResaveRatio)->Unit(benchmark::kMillisecond)->Iterations(benchrun::count(5));

} // namespace
