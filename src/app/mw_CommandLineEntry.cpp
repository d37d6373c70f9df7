/*
 * Checks a command-line action's name and folders, then hands the folders to the tool registered
 * for that action and returns the tool's exit code. The argument checks come before the lookup, so
 * a missing folder gives the usage text even when no tool is installed. Tools have to be set
 * before run, which only reads the map.
 */
#include "app/mw_CommandLineEntry.h"

#include <QTextStream>

#include "app/mw_LaunchOptions.h"

namespace {

// Usage lines end in CR LF, as the system log of the designer tools always had them.
constexpr char kBatchResaveUsage[] =
    "usage: Plumewick -action <batchresave> -srcFolder <path to source folder> "
    "-dstFolder <path to destination folder>\r\n";
constexpr char kDocumentReportUsage[] =
    "usage: Plumewick -action <documentreport> -srcFolder <path to source "
    "folder>\r\n";
// Printed after the batch line for an unknown action, so it has no second "usage:".
constexpr char kDocumentReportSecondLine[] = "Plumewick -action <documentreport> -srcFolder <path to source "
                                             "folder>\r\n";

} // namespace

void mw_CommandLineEntry::setTool(const QString& action, Tool tool)
{
    mTools[action] = std::move(tool);
}

int mw_CommandLineEntry::run(const mw_LaunchOptions& options, QTextStream& errors) const
{
    const QString& action = options.action;
    const bool hasSource = !options.srcFolder.isEmpty();
    const bool hasDestination = !options.dstFolder.isEmpty();
    if (action == QLatin1String(kBatchResave)) {
        if (!hasSource || !hasDestination) {
            errors << kBatchResaveUsage;
            return kExitUsage;
        }
    } else if (action == QLatin1String(kDocumentReport)) {
        if (!hasSource) {
            errors << kDocumentReportUsage;
            return kExitUsage;
        }
    } else if (action != QLatin1String(kIndexLayouts)) {
        // indexLayouts passes with no folder check, so its tool can receive empty paths.
        errors << kBatchResaveUsage << kDocumentReportSecondLine;
        return kExitUsage;
    }

    // An empty function counts as no tool, since calling one would throw.
    const auto tool = mTools.find(action);
    if (tool == mTools.end() || !tool->second) {
        errors << QStringLiteral("Plumewick: the action %1 is not available in this version\n").arg(action);
        return kExitUsage;
    }
    return tool->second(options.srcFolder, options.dstFolder);
}
