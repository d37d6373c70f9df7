#pragma once

#include <QString>

class QTextStream;

// The designer tools without windows: each runs to the end, prints the tool's texts to `out` and
// failures to `errors`, and answers the exit code: 0 when every file went through, 1 when a file
// failed or had findings or the report file could not be written, 2 when the folders do not exist.
// Reports are written to the folder given (the user's Documents folder when empty).
namespace tm_CommandLine {

constexpr int kExitOk = 0;
constexpr int kExitSomeFileFailed = 1;
constexpr int kExitUsage = 2;

int BatchResave(const QString& srcFolder, const QString& dstFolder, QTextStream& out, QTextStream& errors,
                const QString& reportFolder = QString());
int DocumentReport(const QString& srcFolder, QTextStream& out, QTextStream& errors,
                   const QString& reportFolder = QString());

// Rebuilds the search index of every template collection of the bundle: 0 when each was indexed, 1
// when one failed, 2 when the bundle names no template collection.
int IndexLayouts(QTextStream& out, QTextStream& errors);

// The same on the standard streams.
int BatchResave(const QString& srcFolder, const QString& dstFolder);
int DocumentReport(const QString& srcFolder);
int IndexLayouts();

} // namespace tm_CommandLine
