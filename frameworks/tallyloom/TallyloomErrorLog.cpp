/*
 * Defines the default log file name that BRReportError declares.
 */
#include "common/BRReportError.h"

const char* const BRReportError::s_szDefaultLogFilename = "BRUsageLoggingClientError.txt";
