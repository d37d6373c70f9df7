#include "designer/tm_ErrorObserver.h"

#include "foundation/CReportError.h"

tm_ErrorObserver::tm_ErrorObserver(std::function<void(const QString&)> handler) : mHandler(std::move(handler))
{
    CReportError::RegisterErrorObserver(this);
}

tm_ErrorObserver::~tm_ErrorObserver()
{
    CReportError::RegisterErrorObserver(nullptr);
}

void tm_ErrorObserver::ReceiveErrorMessage(const char* line)
{
    if (!line || !mHandler)
        return;
    QString text = QString::fromUtf8(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    mHandler(QString::fromLatin1(kMessageFormat).arg(text));
}
