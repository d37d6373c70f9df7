#pragma once

#include <QString>
#include <QStringList>

// The report file of a designer tool and its per-file bookkeeping: the errors and notes of the file
// being processed, the count of processed files and of files with errors (a note alone is no error). The file
// is UTF-8 text, created when absent and only ever appended to. A file that cannot be created or written
// makes the report failed: the tool says so and its run does not count as clean.
class tm_ToolReport
{
public:
    static constexpr char kSeparator[] =
        "===================================================================";

    explicit tm_ToolReport(const QString& path = QString());

    [[nodiscard]] QString path() const { return mPath; }
    // Creates the file when absent; false (and failed()) when that is not possible.
    bool create();
    // Appends the text at the end of the file; false (and failed()) when it cannot be written.
    bool log(const QString& text);
    [[nodiscard]] bool failed() const { return !mError.isEmpty(); }
    [[nodiscard]] QString errorString() const { return mError; }

    void resetCounters();
    void beginProcessingFile(const QString& path);
    void recordFileProcessingError(const QString& text);
    // Something worth knowing of the file that is no fault of it.
    void recordFileNote(const QString& text);
    // Counts the file as one with errors when it collected any and writes its entry, errors and notes
    // in the order they came.
    void endProcessingFile();

    [[nodiscard]] QString currentFile() const { return mCurrentFile; }
    [[nodiscard]] int processedCount() const { return mProcessedCount; }
    [[nodiscard]] int filesWithErrors() const { return mFilesWithErrors; }

private:
    void fail(const QString& reason);

    QString mPath;
    QString mError;
    QString mCurrentFile;
    QStringList mFindings;
    bool mCurrentHasErrors = false;
    int mProcessedCount = 0;
    int mFilesWithErrors = 0;
};
