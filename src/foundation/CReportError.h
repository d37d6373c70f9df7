#pragma once

#include <string>

#include <QString>

#include "foundation/cf_AutoRef.h"

class CReportErrorObserver;

// The application's troubleshooting log: one line per reported failure, appended to a text file in
// the user's Documents folder. Off unless InitErrorReporting ran; then the file is recreated with a
// header and every report is appended (each report opens, appends and closes the file).
class CReportError
{
public:
    virtual ~CReportError() = default;

    // Switches reporting on, once per process; a null name means "MWErrorLog.txt".
    static void InitErrorReporting(const QString& logFileName);
    static void EnableErrorReporting();
    // Never goes below 0; returns the new count. Neither call changes whether lines are written.
    static int DisableErrorReporting();
    static void TerminateErrorReporting();
    static bool ErrorReportingIsOn();
    // The log file's path once it has been located, else null.
    static const char* GetErrorFilepath();
    // Replaces the observer (not owned); null removes it.
    static void RegisterErrorObserver(CReportErrorObserver* observer);

    // The line writer: appends text + CR LF to the log, then hands the same text to the observer.
    static void ReportError(const char* line);
    static void ReportError(const char* message, const char* sourceFile, int sourceLine);
    static void ReportError(const QString& message, const char* sourceFile, int sourceLine);
    static void ReportError(const char* sourceFile, int sourceLine, unsigned long errorNumber);
    static void ReportError(const char* sourceFile, int sourceLine);
    // Kept for callers that trace; writes nothing.
    static void TraceError(const char* format, ...);

    static constexpr const char* s_szDefaultLogFilename = "MWErrorLog.txt";

private:
    CReportError() = default;

    static bool OpenErrorLogFile(bool recreate);
    static void WriteStringToErrorFile(const char* text, bool recreate);

    static CReportErrorObserver* m_pErrorObserver;
    static bool s_bErrorReportingEnabled;
    static int s_nErrorReportingDisableCount;
    static bool s_bErrorFilepathInitialized;
    static std::string s_strErrorFilepath;
    static cf_AutoRef<QString> s_cfstrErrorLogFilename;
};
