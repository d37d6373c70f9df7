#pragma once

#include <string>
#include <vector>

#include <QString>

#include "foundation/CReportError.h"
#include "foundation/CReportErrorObserver.h"

// Switches error reporting on for the life of a test and collects every line written.
class ReportCollector : public CReportErrorObserver
{
public:
    ReportCollector()
    {
        CReportError::InitErrorReporting(QString());
        CReportError::RegisterErrorObserver(this);
    }
    ~ReportCollector() override
    {
        CReportError::RegisterErrorObserver(nullptr);
        CReportError::TerminateErrorReporting();
    }
    void ReceiveErrorMessage(const char* line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;
};
