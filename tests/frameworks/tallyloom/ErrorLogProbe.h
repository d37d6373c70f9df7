#pragma once

// A second small library that links the frameworks' error log on its own, as Freshet does, so a
// test can load it beside Tallyloom and see that each keeps its own log.
#define ERROR_LOG_PROBE_EXPORT __attribute__((visibility("default")))

ERROR_LOG_PROBE_EXPORT void probeStartErrorLog();
ERROR_LOG_PROBE_EXPORT void probeReportError(int line);
ERROR_LOG_PROBE_EXPORT bool probeErrorLogIsOn();
