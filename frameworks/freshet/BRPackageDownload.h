#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QUrl>

#include "freshet/BRError.h"

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// Downloads one update package into a file. Packages are executable code, so only an address
// BRSecureConnection accepts is fetched, and the file appears under its final name only once it
// arrived whole: until then it is written under a temporary name beside it, which a failure or a
// cancel removes. A package is the user's alone (mode 0600 in a folder of mode 0700) and never larger
// than the server announced, nor than maximumBytes.
class BRPackageDownload : public QObject
{
    Q_OBJECT

public:
    // Time-out of the whole transfer without progress.
    static constexpr int kTimeoutMs = 60000;
    static constexpr qint64 kMaximumBytes = qint64(1) << 30;
    // What the reply may hold before we write it out: the network waits while it is full, so memory
    // stays this small whatever the package's size.
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;

    explicit BRPackageDownload(QObject* parent = nullptr);
    ~BRPackageDownload() override;

    // Starts downloading url into destinationPath (its folder is created), replacing a running
    // download. A refused address or a destination that cannot be prepared is reported through
    // failed() before start returns.
    void start(const QUrl& url, const QString& destinationPath);
    // Stops the running download; no signal follows and no file is left.
    void cancel();
    bool isRunning() const { return mReply != nullptr; }

    // A larger announced length is refused before the body comes; a body without a length is stopped
    // once it passes this size.
    qint64 maximumBytes() const { return mMaximumBytes; }
    void setMaximumBytes(qint64 bytes) { mMaximumBytes = bytes; }

    qint64 expectedBytes() const { return mExpectedBytes; }
    qint64 receivedBytes() const { return mReceivedBytes; }

signals:
    // The server answered; expectedBytes is -1 when it announced no length.
    void responseReceived(qint64 expectedBytes);
    void progress(qint64 receivedBytes, qint64 expectedBytes);
    // The package is complete at path.
    void finished(const QString& path);
    void failed(const BRError& error);

private:
    void onMetaDataChanged();
    void onReadyRead();
    void onFinished();
    void fail(int code, const QString& description);
    void release();

    std::unique_ptr<QNetworkAccessManager> mNetwork;
    QNetworkReply* mReply = nullptr;
    std::unique_ptr<QSaveFile> mFile;
    QString mDestinationPath;
    qint64 mMaximumBytes = kMaximumBytes;
    qint64 mExpectedBytes = -1;
    qint64 mReceivedBytes = 0;
    bool mAnswered = false;
};
