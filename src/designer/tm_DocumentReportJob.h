#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "designer/tm_ToolReport.h"
#include "platform/Bundle.h"

class mw_Document;
class tm_ErrorObserver;
class tm_ToolSink;
class xml_Node;

// Which checks a windowed run of the document report makes.
struct tm_DocumentReportChecks
{
    bool fonts = false;
    bool embeddedGraphics = false;
    bool missingGraphics = false;
};

// Checks native documents: each is read as plain XML for text in fonts that are not in the designer font
// list and for embedded graphics, and opened as the program opens it (a refused or partial read is an
// error) for graphic references that name no file of the graphic library or no graphic the document
// embeds. Every run
// writes a new report "BRDocumentReport_<local time>.txt". One file per step; stop() ends the run
// after the current file.
class tm_DocumentReportJob
{
public:
    enum class Mode
    {
        Windowed,   // the checks chosen; a console line per file
        CommandLine // every check; the console gets the command line's texts
    };

    using Checks = tm_DocumentReportChecks;

    tm_DocumentReportJob(const QString& source, const QString& reportFolder, tm_ToolSink& sink,
                         Mode mode = Mode::Windowed, Checks checks = {},
                         const pf::Bundle& bundle = pf::Bundle::main());
    ~tm_DocumentReportJob();

    // The report path for a moment: "BRDocumentReport_yyyy-MM-dd-HH-mm-ss.txt" in the folder.
    static QString ReportPath(const QString& folder, const QDateTime& when);

    // Opens the report and collects the files; false when the source does not exist or the report
    // file cannot be made.
    bool begin();
    [[nodiscard]] bool hasNext() const;
    void processNext();
    void end();
    void stop() { mStopped = true; }

    [[nodiscard]] int fileCount() const { return int(mFiles.size()); }
    [[nodiscard]] const tm_ToolReport& report() const { return mReport; }
    [[nodiscard]] bool clean() const { return !mReport.failed() && mReport.filesWithErrors() == 0; }

    // The checks on one document, parsed or opened; findings go to the report's current file.
    void checkFontUsage(const xml_Node& root);
    void checkEmbeddedGraphics(const xml_Node& root);
    void checkMissingGraphics(const mw_Document& document);

private:
    // The file opened as the program opens it; a refusal or a read in part is the file's error.
    bool openAsTheProgramDoes(const QString& file, mw_Document& document);

    QString mSource;
    tm_ToolSink& mSink;
    Mode mMode;
    Checks mChecks;
    pf::Bundle mBundle;
    tm_ToolReport mReport;
    QStringList mFiles;
    qsizetype mNext = 0;
    bool mStopped = false;
    // Errors logged meanwhile are the program's own looking, not findings of the file.
    bool mQuiet = false;
    std::unique_ptr<tm_ErrorObserver> mObserver;
};
