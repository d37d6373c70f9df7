#pragma once

#include <string>
#include <vector>

#include "foundation/CReportError.h"
#include "foundation/CReportErrorObserver.h"

// Switches the error log on for one test and collects the lines reported meanwhile.
class ErrorLogCapture : public CReportErrorObserver
{
public:
    ErrorLogCapture()
    {
        CReportError::InitErrorReporting(QString());
        CReportError::RegisterErrorObserver(this);
    }
    ~ErrorLogCapture() override
    {
        CReportError::RegisterErrorObserver(nullptr);
        CReportError::TerminateErrorReporting();
    }
    ErrorLogCapture(const ErrorLogCapture&) = delete;
    ErrorLogCapture& operator=(const ErrorLogCapture&) = delete;

    void ReceiveErrorMessage(const char* line) override { mLines.emplace_back(line); }

    std::size_t count() const { return mLines.size(); }
    const std::vector<std::string>& lines() const { return mLines; }
    // The number of lines reported since the last call.
    std::size_t take()
    {
        const std::size_t n = mLines.size();
        mLines.clear();
        return n;
    }

private:
    std::vector<std::string> mLines;
};
