#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QString>

#include "foundation/CReportError.h"
#include "foundation/CReportErrorObserver.h"

// Fixture that switches the error log on and keeps every line reported during a test.
class ReportedFailures : public ::testing::Test, public CReportErrorObserver
{
protected:
    void SetUp() override
    {
        CReportError::InitErrorReporting(QString());
        CReportError::RegisterErrorObserver(this);
    }
    void TearDown() override
    {
        CReportError::RegisterErrorObserver(nullptr);
        CReportError::TerminateErrorReporting();
    }
    void ReceiveErrorMessage(const char* line) override { mReported.emplace_back(line); }

    std::vector<std::string> mReported;
};
