#pragma once

#include <functional>
#include <map>

#include <QString>

class QTextStream;
struct mw_LaunchOptions;

// Runs the designer action named on the command line, without windows. Exit codes: 0 done, 1 some file
// failed, 2 usage error (bad arguments, unknown action, or an action this build has no tool for).
class mw_CommandLineEntry
{
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitSomeFileFailed = 1;
    static constexpr int kExitUsage = 2;

    static constexpr char kBatchResave[] = "batchresave";
    static constexpr char kDocumentReport[] = "documentreport";
    static constexpr char kIndexLayouts[] = "indexLayouts";

    // A tool gets the checked folders and answers one of the exit codes.
    using Tool = std::function<int(const QString& srcFolder, const QString& dstFolder)>;

    // Installs the tool of an action; a later call for the same action replaces it.
    void setTool(const QString& action, Tool tool);

    // Checks the arguments the action needs, then runs its tool; usage texts and messages go to errors.
    int run(const mw_LaunchOptions& options, QTextStream& errors) const;

private:
    std::map<QString, Tool> mTools;
};
