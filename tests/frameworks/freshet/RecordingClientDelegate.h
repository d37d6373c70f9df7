/*
 * Keeps what the update client reports, so that a test can run the event loop and compare the
 * messages afterwards. The three kinds of SOAP answer share one list in order of arrival, while
 * progress, finished paths and failures have lists of their own.
 */
#pragma once

#include <QList>
#include <QPair>
#include <QStringList>

#include "freshet/BRUpdateWSClientDelegate.h"

// Records every message of the update web-service client.
class RecordingClientDelegate : public BRUpdateWSClientDelegate
{
public:
    // One SOAP answer; operation tells which callback delivered it, and context is the string the
    // client passed along.
    struct Answer
    {
        QString operation;
        std::optional<QVariantMap> result;
        QString context;
    };

    QList<Answer> answers;
    QList<QPair<qint64, qint64>> progress;
    QStringList finishedPaths;
    QList<BRError> failures;
    // Set by the test before a download; handed to the client when it asks for a file name, and
    // empty until then.
    QString fileName;

    // Adds successes and failures, so a test can wait for an ending without knowing which it will
    // be. Each reported failure counts.
    int downloadEndings() const { return int(finishedPaths.size() + failures.size()); }

    void updateWSClientDidRetrieveUpdateIds(BRUpdateWSClient&, const std::optional<QVariantMap>& result,
                                            const QString& context) override
    {
        answers.append({QStringLiteral("GetUpdateIds"), result, context});
    }
    void updateWSClientDidRetrieveUpdateInfo(BRUpdateWSClient&, const std::optional<QVariantMap>& result,
                                             const QString& context) override
    {
        answers.append({QStringLiteral("GetUpdateInfo"), result, context});
    }
    void updateWSClientDidRetrieveUpdateUrls(BRUpdateWSClient&, const std::optional<QVariantMap>& result,
                                             const QString& context) override
    {
        answers.append({QStringLiteral("GetUpdateURLs"), result, context});
    }
    void updateWSClientDidReceiveBytes(BRUpdateWSClient&, qint64 receivedBytes, qint64 expectedBytes) override
    {
        progress.append({receivedBytes, expectedBytes});
    }
    void updateWSClientDidFinishDownload(BRUpdateWSClient&, const QString& path) override
    {
        finishedPaths.append(path);
    }
    void updateWSClientDidFail(BRUpdateWSClient&, const BRError& error) override { failures.append(error); }
    QString filenameOfDownloadClient(BRUpdateWSClient&) override { return fileName; }
};
