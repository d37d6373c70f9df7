#pragma once

#include <atomic>
#include <string>

#include <QString>

// The troubleshooting log of the frameworks and of the installer. Each deliverable links its own
// copy (hidden symbols), so each keeps its own state; they differ only in s_szDefaultLogFilename,
// which every deliverable defines once.
//
// Off until InitErrorReporting; then the file in Documents is started afresh with an opening line,
// and every report appends "<short date time> : <source file>, Line <n>" and CR LF.
class BRReportError
{
public:
    BRReportError() = default;
    virtual ~BRReportError() = default;

    static void InitErrorReporting();
    static void TerminateErrorReporting();
    // The nesting counter; it never gates reporting.
    static void EnableErrorReporting();
    static void DisableErrorReporting();
    static int ErrorReportingDisableCount();
    static bool ErrorReportingIsOn();
    // The log file's path once it has been found, else null.
    static const char* GetErrorFilepath();

    static void ReportError(const char* sourceFile, int sourceLine);
    // The number and the message are accepted for the callers' convenience; neither is written.
    static void ReportError(const char* sourceFile, int sourceLine, unsigned long errorNumber);
    static void ReportError(const char* message, const char* sourceFile, int sourceLine);
    // While reporting is on, appends the text and CR LF.
    static void ReportError(const char* text);

    static bool OpenErrorLogFile(bool overwrite);
    static void WriteStringToErrorFile(const char* text, bool overwrite);
    static std::string GetStdString(const QString& string);

    // Defined by each deliverable that links the log.
    static const char* const s_szDefaultLogFilename;

private:
    static constexpr std::size_t kMaxFilepathLength = 2048;

    // Read by reports from worker threads.
    static std::atomic<bool> s_bErrorReportingEnabled;
    static std::atomic<int> s_nErrorReportingDisableCount;
    static bool s_bErrorFilepathInitialized;
    static std::string s_strErrorFilepath;
};
