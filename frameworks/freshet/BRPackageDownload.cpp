/*
 * Streams a package from the network into a QSaveFile and commits it once all checks pass. After
 * start, the reply's signals drive the work: the metadata sets the expected length, readyRead
 * moves bytes to the file, and finished drains the rest and decides. The byte counters and
 * mAnswered belong to one download and are reset by start. Endings clear the reply and file
 * through release before finished or failed is emitted, so a handler finds the object idle and may
 * start again.
 */
#include "freshet/BRPackageDownload.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include "common/br_PrivateFiles.h"
#include "freshet/BRSecureConnection.h"

BRPackageDownload::BRPackageDownload(QObject* parent)
    : QObject(parent), mNetwork(std::make_unique<QNetworkAccessManager>())
{
    // Follows redirects but not from HTTPS down to HTTP; onFinished checks the final address as
    // well.
    mNetwork->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

BRPackageDownload::~BRPackageDownload()
{
    cancel();
}

void BRPackageDownload::start(const QUrl& url, const QString& destinationPath)
{
    // Stops a running transfer before the counters are reset, so its late signals cannot change
    // the new download's state.
    cancel();
    mExpectedBytes = -1;
    mReceivedBytes = 0;
    mAnswered = false;
    if (!BRSecureConnection::accepts(url)) {
        fail(BRError::kCannotCreateDownload, tr("Updates are only downloaded over a secure connection."));
        return;
    }
    const QFileInfo destination(destinationPath);
    if (destinationPath.isEmpty() || !br_PrivateFiles::makeFolder(destination.absolutePath())) {
        fail(BRError::kCannotCreateDownload, tr("The folder for the update cannot be created."));
        return;
    }
    mDestinationPath = destination.absoluteFilePath();
    mFile = std::make_unique<QSaveFile>(mDestinationPath);
    // Permissions are narrowed before the first byte is written, so package content does not lie
    // under wider ones.
    if (!mFile->open(QIODevice::WriteOnly) || !mFile->setPermissions(br_PrivateFiles::kFile)) {
        // The text is copied first because release destroys the file that holds it.
        const QString reason = mFile->errorString();
        release();
        fail(BRError::kCannotCreateDownload, reason);
        return;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    // A compressed transfer would make the announced length differ from the bytes we count.
    request.setRawHeader("Accept-Encoding", "identity");
    mReply = mNetwork->get(request);
    mReply->setReadBufferSize(kReadBufferBytes);
    connect(mReply, &QNetworkReply::metaDataChanged, this, &BRPackageDownload::onMetaDataChanged);
    connect(mReply, &QNetworkReply::readyRead, this, &BRPackageDownload::onReadyRead);
    connect(mReply, &QNetworkReply::finished, this, &BRPackageDownload::onFinished);
}

void BRPackageDownload::cancel()
{
    if (mReply) {
        // Aborting emits finished at once; without this disconnect onFinished would run and report
        // a failure for a deliberate cancel.
        mReply->disconnect(this);
        mReply->abort();
    }
    release();
}

void BRPackageDownload::onMetaDataChanged()
{
    // A redirect that is followed announces its own short body, not the package.
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The signal can come more than once, so the first answer that is not a redirect fixes the
    // length. An HTTP error status counts as an answer too; its body may reach the temporary file,
    // but the reply's error prevents the commit.
    if (mAnswered || (status >= 300 && status < 400))
        return;
    mAnswered = true;
    const QVariant length = mReply->header(QNetworkRequest::ContentLengthHeader);
    mExpectedBytes = length.isValid() ? length.toLongLong() : -1;
    if (mExpectedBytes > mMaximumBytes) {
        cancel();
        fail(QNetworkReply::UnknownContentError, tr("The update is larger than an update may be."));
        return;
    }
    emit responseReceived(mExpectedBytes);
}

void BRPackageDownload::onReadyRead()
{
    bool received = false;
    while (mReply && mReply->bytesAvailable() > 0) {
        const QByteArray data = mReply->read(kReadBufferBytes);
        if (data.isEmpty())
            break;
        // Never more than announced, nor than any package may be: a server cannot fill the disk.
        const bool announced = mExpectedBytes >= 0;
        const qint64 limit = announced ? mExpectedBytes : mMaximumBytes;
        // Compared with the room left before anything is written: with 1000 bytes announced and
        // 900 received, a block of 100 passes and one of 101 ends the download.
        if (data.size() > limit - mReceivedBytes) {
            cancel();
            fail(QNetworkReply::UnknownContentError, announced
                                                         ? tr("The update is larger than announced.")
                                                         : tr("The update is larger than an update may be."));
            return;
        }
        // A short write, as on a full disk, ends the download, since later blocks would leave a
        // gap.
        if (mFile->write(data) != data.size()) {
            const QString reason = mFile->errorString();
            cancel();
            fail(QNetworkReply::UnknownContentError, reason);
            return;
        }
        mReceivedBytes += data.size();
        received = true;
    }
    if (received)
        emit progress(mReceivedBytes, mExpectedBytes);
}

void BRPackageDownload::onFinished()
{
    // Bytes may still wait in the reply when it finishes; they must be counted before the length
    // is compared.
    onReadyRead();
    // Draining may have failed the download, or a progress handler may have cancelled it; both
    // clear mReply and there is nothing left to conclude.
    if (!mReply)
        return;
    const QNetworkReply::NetworkError error = mReply->error();
    QString reason = mReply->errorString();
    const bool acceptedUrl = BRSecureConnection::accepts(mReply->url());
    // Without an announced length there is nothing to compare, so a transfer that ends without
    // error counts as whole.
    const bool complete = mExpectedBytes < 0 || mReceivedBytes == mExpectedBytes;
    // The commit stands last because it gives the file its final name; a failed check before it
    // keeps that from happening.
    if (error == QNetworkReply::NoError && acceptedUrl && complete && mFile->commit()) {
        // Copied because release clears the member before the signal goes out.
        const QString path = mDestinationPath;
        release();
        emit finished(path);
        return;
    }
    if (error == QNetworkReply::NoError)
        reason = acceptedUrl ? tr("The update arrived incomplete.")
                             : tr("The update was redirected to an insecure address.");
    release();
    fail(error == QNetworkReply::NoError ? QNetworkReply::UnknownContentError : error, reason);
}

void BRPackageDownload::fail(int code, const QString& description)
{
    emit failed(BRError{code, description});
}

void BRPackageDownload::release()
{
    if (mReply) {
        mReply->disconnect(this);
        // Deletion is deferred because this can run inside a slot called by the reply itself.
        mReply->deleteLater();
        mReply = nullptr;
    }
    if (mFile) {
        // Dropping an uncommitted file removes its temporary copy; a committed package stays in
        // place.
        mFile->cancelWriting();
        mFile.reset();
    }
    mDestinationPath.clear();
}
