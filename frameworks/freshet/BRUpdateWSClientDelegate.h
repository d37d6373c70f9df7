#pragma once

#include <optional>

#include <QString>
#include <QVariantMap>

#include "freshet/BRError.h"

class BRUpdateWSClient;

// Receives every answer of the update web-service client, on the thread that asked.
// A null result means the service gave no usable answer.
class BRUpdateWSClientDelegate
{
public:
    virtual ~BRUpdateWSClientDelegate() = default;

    virtual void updateWSClientDidRetrieveUpdateIds(BRUpdateWSClient& client,
                                                    const std::optional<QVariantMap>& result,
                                                    const QString& context) = 0;
    virtual void updateWSClientDidRetrieveUpdateInfo(BRUpdateWSClient& client,
                                                     const std::optional<QVariantMap>& result,
                                                     const QString& context) = 0;
    virtual void updateWSClientDidRetrieveUpdateUrls(BRUpdateWSClient& client,
                                                     const std::optional<QVariantMap>& result,
                                                     const QString& context) = 0;
    // expectedBytes is -1 while the server announced no length.
    virtual void updateWSClientDidReceiveBytes(BRUpdateWSClient& client, qint64 receivedBytes,
                                               qint64 expectedBytes)
    {
        (void)client;
        (void)receivedBytes;
        (void)expectedBytes;
    }
    virtual void updateWSClientDidFinishDownload(BRUpdateWSClient& client, const QString& path) = 0;
    virtual void updateWSClientDidFail(BRUpdateWSClient& client, const BRError& error) = 0;
    // The plain file name (no folder) under which to store a download; the download is refused
    // without one, so a name chosen by the server never reaches the disk.
    virtual QString filenameOfDownloadClient(BRUpdateWSClient& client)
    {
        (void)client;
        return {};
    }
};
