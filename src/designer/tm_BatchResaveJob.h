#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "designer/tm_ToolReport.h"

class tm_ErrorObserver;
class tm_ToolSink;

// Brings a tree of documents up to the native format: every native or sibling-format document under
// the source (a file or a folder) is opened as a document, without display, and saved in the native
// format under the destination folder at the same relative path with the native extension. Errors go
// to "TMErrorLog.txt", appended to by every run. The run is cut into steps of one file each so a
// window can keep its event loop turning; stop() ends the run after the current file.
class tm_BatchResaveJob
{
public:
    enum class Mode
    {
        Windowed,   // the console gets a line per file
        CommandLine // the console gets a "*" per file
    };

    struct Entry
    {
        QString source;
        QString destination;
        // Set when an earlier source already maps to the same destination: the file is not saved.
        QString collidesWith;
        // Set when the file or folder cannot be read: why. Nothing is saved for it.
        QString unreadable;
    };

    static constexpr char kReportFileName[] = "TMErrorLog.txt";
    static constexpr char kNativeExtension[] = "plwx";

    // The entries of a source file or folder, sorted by source, with the files and folders that cannot
    // be read; the destination's folders are made on the way. Empty when the source does not exist.
    static std::vector<Entry> MatchDocuments(const QString& source, const QString& destinationFolder);
    // Opens one document without display and saves it in the native format; false with the reason. A
    // document that could be read only in part is not saved.
    static bool ConvertDocument(const QString& source, const QString& destination, QString* reason);

    tm_BatchResaveJob(const QString& source, const QString& destinationFolder, const QString& reportFolder,
                      tm_ToolSink& sink, Mode mode = Mode::Windowed);
    ~tm_BatchResaveJob();

    // Opens the report and maps the documents; false when the report file cannot be made (the run
    // then goes on, but does not count as clean).
    bool begin();
    [[nodiscard]] bool hasNext() const;
    // Re-saves the next file.
    void processNext();
    // Writes the summary and closes the run.
    void end();
    void stop() { mStopped = true; }

    [[nodiscard]] int fileCount() const { return int(mEntries.size()); }
    [[nodiscard]] const tm_ToolReport& report() const { return mReport; }
    // True when every file went through and the report was written.
    [[nodiscard]] bool clean() const { return !mReport.failed() && mReport.filesWithErrors() == 0; }

private:
    QString mSource;
    QString mDestination;
    tm_ToolSink& mSink;
    Mode mMode;
    tm_ToolReport mReport;
    std::vector<Entry> mEntries;
    std::size_t mNext = 0;
    bool mStopped = false;
    std::unique_ptr<tm_ErrorObserver> mObserver;
};
