#include "common/BRReportError.h"

// The updater and the installer program write the same log file.
const char* const BRReportError::s_szDefaultLogFilename = "VelumaProductUpdaterError.txt";
