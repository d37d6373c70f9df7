/*
 * Forwards three exported functions to this library's own copy of the error log, which is kept in
 * ErrorLogProbe.txt.
 */
#include "ErrorLogProbe.h"

#include "common/BRReportError.h"

const char* const BRReportError::s_szDefaultLogFilename = "ErrorLogProbe.txt";

void probeStartErrorLog()
{
    BRReportError::InitErrorReporting();
}

void probeReportError(int line)
{
    BRReportError::ReportError("probe.cpp", line);
}

bool probeErrorLogIsOn()
{
    return BRReportError::ErrorReportingIsOn();
}
