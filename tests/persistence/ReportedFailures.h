#pragma once

#include <string>
#include <vector>

#include <QString>

#include "foundation/CReportError.h"
#include "foundation/CReportErrorObserver.h"

// Collects the lines written to the error log while it lives.
class ReportedFailures : public CReportErrorObserver
{
public:
    ReportedFailures()
    {
        CReportError::InitErrorReporting(QString());
        CReportError::RegisterErrorObserver(this);
    }
    ~ReportedFailures() override
    {
        CReportError::RegisterErrorObserver(nullptr);
        CReportError::TerminateErrorReporting();
    }
    void ReceiveErrorMessage(const char* line) override { mLines.emplace_back(line); }

    size_t count() const { return mLines.size(); }
    // How many lines name the source file (a part of its path such as "xml_Node.cpp").
    size_t countFrom(const std::string& source) const
    {
        size_t n = 0;
        for (const std::string& line : mLines)
            n += line.find(source) != std::string::npos ? 1 : 0;
        return n;
    }
    void clear() { mLines.clear(); }

private:
    std::vector<std::string> mLines;
};
