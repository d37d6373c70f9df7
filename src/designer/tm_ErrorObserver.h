#pragma once

#include <functional>

#include <QString>

#include "foundation/CReportErrorObserver.h"

// While it lives, the error log's one observer: every logged line (its line end removed) goes to the
// handler. The log hands lines on only while the troubleshooting log is on.
class tm_ErrorObserver : public CReportErrorObserver
{
public:
    static constexpr char kMessageFormat[] = "[MESSAGE FROM ERRORREORT SYSTEM]: %1";

    explicit tm_ErrorObserver(std::function<void(const QString&)> handler);
    ~tm_ErrorObserver() override;
    tm_ErrorObserver(const tm_ErrorObserver&) = delete;
    tm_ErrorObserver& operator=(const tm_ErrorObserver&) = delete;

    void ReceiveErrorMessage(const char* line) override;

private:
    std::function<void(const QString&)> mHandler;
};
