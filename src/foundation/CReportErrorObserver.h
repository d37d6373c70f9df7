#pragma once

// Receives every line written to the error log, CR LF included. Whoever creates an observer
// registers it with CReportError::RegisterErrorObserver and registers null before destroying it.
class CReportErrorObserver
{
public:
    virtual ~CReportErrorObserver() = default;
    virtual void ReceiveErrorMessage(const char* line) = 0;
};
