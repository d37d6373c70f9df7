/*
 * Checks how command line arguments become a tool run, an exit code and error text. RunEntry
 * parses the arguments as a launch would, runs them through an entry with or without fake tools,
 * and returns what came out, so a test compares one Outcome with the expected one.
 */
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QTextStream>

#include "app/mw_CommandLineEntry.h"
#include "app/mw_LaunchOptions.h"

namespace {

constexpr char kBatchUsage[] = "usage: Plumewick -action <batchresave> -srcFolder <path to source folder> "
                               "-dstFolder <path to destination folder>\r\n";
constexpr char kReportUsage[] =
    "usage: Plumewick -action <documentreport> -srcFolder <path to source folder>\r\n";
// Follows the batch usage when the action is unknown, so it has no "usage: " of its own.
constexpr char kReportLine[] = "Plumewick -action <documentreport> -srcFolder <path to source folder>\r\n";

struct Outcome
{
    int exitCode;
    QString errors;
    QStringList calls;
};

// The fake tools write into the local result by reference, which is sound because they run before
// it is returned. A source path containing "bad" makes a tool report a failed file.
Outcome RunEntry(const QStringList& arguments, bool withTools)
{
    Outcome run{};
    mw_CommandLineEntry entry;
    if (withTools) {
        for (const char* action : {"batchresave", "documentreport", "indexLayouts"})
            entry.setTool(action, [&run, action](const QString& src, const QString& dst) {
                // Trimming drops the blanks left by empty folders, so an index run is noted as
                // just "indexLayouts".
                run.calls << QStringLiteral("%1 %2 %3").arg(action, src, dst).trimmed();
                return src.contains("bad") ? mw_CommandLineEntry::kExitSomeFileFailed
                                           : mw_CommandLineEntry::kExitOk;
            });
    }
    QTextStream errors(&run.errors);
    run.exitCode = entry.run(mw_LaunchOptions::parse(QStringList("plumewick") + arguments, {}), errors);
    return run;
}

} // namespace

TEST(CommandLineEntry, MissingFoldersAndUnknownActionsPrintTheirUsage)
{
    // An empty folder counts as not given. Action names are case-sensitive: "BatchResave" and
    // "indexlayouts" are unknown and get both usages.
    const struct
    {
        QStringList arguments;
        QString errors;
    } cases[] = {
        {{"-action", "batchresave", "-srcFolder", "/a"}, kBatchUsage},
        {{"-action", "batchresave", "-dstFolder", "/b"}, kBatchUsage},
        {{"-action", "batchresave", "-srcFolder", "", "-dstFolder", "/b"}, kBatchUsage},
        {{"-action", "documentreport"}, kReportUsage},
        {{"-action", "BatchResave", "-srcFolder", "/a", "-dstFolder", "/b"},
         QString(kBatchUsage) + kReportLine},
        {{"-action", "indexlayouts"}, QString(kBatchUsage) + kReportLine},
        {{"-action", ""}, QString(kBatchUsage) + kReportLine},
    };
    for (const auto& c : cases) {
        const Outcome run = RunEntry(c.arguments, true);
        EXPECT_EQ(run.exitCode, mw_CommandLineEntry::kExitUsage) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.errors, c.errors) << c.arguments.join(' ').toStdString();
        // Bad arguments must be caught before a tool starts.
        EXPECT_TRUE(run.calls.isEmpty());
    }
}

TEST(CommandLineEntry, RunsTheToolAndPassesItsExitCode)
{
    Outcome run = RunEntry({"-action", "batchresave", "-srcFolder", "/a", "-dstFolder", "/b"}, true);
    EXPECT_EQ(run.exitCode, mw_CommandLineEntry::kExitOk);
    EXPECT_EQ(run.calls, QStringList("batchresave /a /b"));
    EXPECT_TRUE(run.errors.isEmpty());

    run = RunEntry({"-action", "documentreport", "-srcFolder", "/bad"}, true);
    EXPECT_EQ(run.exitCode, mw_CommandLineEntry::kExitSomeFileFailed);
    EXPECT_EQ(run.calls, QStringList("documentreport /bad"));

    // The index builder needs no folder.
    run = RunEntry({"-action", "indexLayouts"}, true);
    EXPECT_EQ(run.exitCode, mw_CommandLineEntry::kExitOk);
    EXPECT_EQ(run.calls, QStringList("indexLayouts"));
}

TEST(CommandLineEntry, AnActionWithoutItsToolSaysSo)
{
    // The action name is known but no tool is set, so the message names the action instead of
    // printing the usage, while the exit code stays the same.
    const Outcome run = RunEntry({"-action", "indexLayouts"}, false);
    EXPECT_EQ(run.exitCode, mw_CommandLineEntry::kExitUsage);
    EXPECT_EQ(run.errors, "Plumewick: the action indexLayouts is not available in this version\n");
}
