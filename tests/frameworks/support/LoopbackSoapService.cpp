/*
 * Serves prepared HTTP replies on a loopback port from a thread of its own. On that thread,
 * Server's accept() takes over new sockets, and receive() gathers bytes until parseRequest() finds
 * a whole request, asks a handler for the reply, records the request and sends what render()
 * builds. The handlers, the fallback and the request list are shared with the test's thread and
 * guarded by mLock. LoopbackSoapService starts and stops the thread and passes calls on to Server.
 */
#include "support/LoopbackSoapService.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <QXmlStreamWriter>

namespace brtest {

namespace {

// 16 << 20 is 16,777,216 bytes, or 16 MiB, and the limit counts the headers too.
constexpr qsizetype kMaxRequestBytes = 16 << 20;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Parses a complete request from the buffer; false while more bytes are needed.
bool parseRequest(const QByteArray& buffer, LoopbackRequest& request)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    // The line "POST /a HTTP/1.1" gives the method POST and the path /a.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    // A missing header counts as length 0. With headerEnd at 100, a buffer of 130 bytes holds 26
    // body bytes, so a length of 30 means waiting for more.
    const qsizetype length = request.header("content-length").toLongLong();
    if (buffer.size() - headerEnd - 4 < length)
        return false;
    request.body = buffer.mid(headerEnd + 4, length);
    if (request.method == "POST")
        request.soap = br_SoapEnvelope::read(request.body);
    return true;
}

QByteArray render(const LoopbackReply& reply)
{
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    // Without a length, the client can only take the closing of the connection as the end of the
    // body.
    if (reply.mode != LoopbackReply::Mode::AnswerUnframed)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out + reply.body;
}

} // namespace

LoopbackReply LoopbackReply::soapResult(const QString& methodNamespace, const QString& operation,
                                        const br_SoapParameters& values)
{
    LoopbackReply reply;
    reply.body = br_SoapEnvelope::write(methodNamespace, operation + QStringLiteral("Response"), values);
    return reply;
}

LoopbackReply LoopbackReply::soapFault(const QString& code, const QString& text)
{
    LoopbackReply reply;
    reply.status = 500;
    QXmlStreamWriter writer(&reply.body);
    const QString ns = QString::fromLatin1(br_SoapEnvelope::kEnvelopeNamespace);
    writer.writeStartDocument();
    writer.writeNamespace(ns, QStringLiteral("soap"));
    writer.writeStartElement(ns, QStringLiteral("Envelope"));
    writer.writeStartElement(ns, QStringLiteral("Body"));
    writer.writeStartElement(ns, QStringLiteral("Fault"));
    writer.writeTextElement(QStringLiteral("faultcode"), code);
    writer.writeTextElement(QStringLiteral("faultstring"), text);
    // Closes Fault, Body and Envelope, which are still open.
    writer.writeEndDocument();
    return reply;
}

LoopbackReply LoopbackReply::plain(int status, const QByteArray& body)
{
    LoopbackReply reply;
    reply.status = status;
    reply.contentType = QByteArrayLiteral("text/plain");
    reply.body = body;
    return reply;
}

LoopbackReply LoopbackReply::dropped()
{
    LoopbackReply reply;
    reply.mode = Mode::Drop;
    return reply;
}

LoopbackReply LoopbackReply::silent()
{
    LoopbackReply reply;
    reply.mode = Mode::Silent;
    return reply;
}

LoopbackReply LoopbackReply::cutShort() const
{
    LoopbackReply reply = *this;
    reply.mode = Mode::CutShort;
    return reply;
}

class LoopbackSoapService::Server : public QObject
{
public:
    quint16 listen()
    {
        // Created here and not with the Server object, because the listener has to belong to the
        // service's thread. Port 0 lets the system pick a free one; a result of 0 means that
        // listening failed.
        mTcp = new QTcpServer(this);
        connect(mTcp, &QTcpServer::newConnection, this, &Server::accept);
        return mTcp->listen(QHostAddress::LocalHost, 0) ? mTcp->serverPort() : 0;
    }

    void stop()
    {
        // The listener goes first, so no new socket can turn up while the open ones are deleted.
        delete mTcp;
        mTcp = nullptr;
        qDeleteAll(findChildren<QTcpSocket*>());
    }

    void setHandler(const QString& operation, Handler handler)
    {
        QMutexLocker locker(&mLock);
        mHandlers.insert(operation, std::move(handler));
    }

    void setFallback(Handler handler)
    {
        QMutexLocker locker(&mLock);
        mFallback = std::move(handler);
    }

    QList<LoopbackRequest> requests() const
    {
        QMutexLocker locker(&mLock);
        return mRequests;
    }

    bool waitForRequests(int count, std::chrono::milliseconds timeout) const
    {
        QDeadlineTimer deadline(timeout);
        QMutexLocker locker(&mLock);
        while (mRequests.size() < count) {
            // The wait releases mLock, so receive() can append meanwhile. For a count of 2, the
            // first arrival wakes it with a size of 1, and it waits again until the same deadline.
            if (!mArrived.wait(&mLock, deadline))
                return mRequests.size() >= count;
        }
        return true;
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = mTcp->nextPendingConnection()) {
            // A new socket is a child of the listener; as a child of this object it can be found
            // by stop().
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { receive(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void receive(QTcpSocket* socket)
    {
        // A request may arrive in pieces, so the bytes collect per socket. This is a reference
        // into the hash and must not be used after remove().
        QByteArray& buffer = mBuffers[socket];
        buffer += socket->readAll();
        LoopbackRequest request;
        if (buffer.size() > kMaxRequestBytes) {
            mBuffers.remove(socket);
            socket->abort();
            return;
        }
        if (!parseRequest(buffer, request))
            return;
        mBuffers.remove(socket);
        Handler handler;
        {
            // The handler is copied under the lock but called without it, so a handler may itself
            // call requests() or setFallback() without a deadlock.
            QMutexLocker locker(&mLock);
            handler = request.soap.valid ? mHandlers.value(request.soap.element) : Handler();
            if (!handler)
                handler = mFallback;
        }
        const LoopbackReply reply = handler ? handler(request) : LoopbackReply::plain(404, "no handler");
        {
            // Recorded before the reply goes out, so a client that has its answer finds its
            // request already in the list.
            QMutexLocker locker(&mLock);
            mRequests.append(request);
            mArrived.wakeAll();
        }
        // The client may disconnect during the delay, which deletes the socket; the guarded
        // pointer is then null.
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(reply.delay, this, [guarded, reply] {
            if (!guarded || reply.mode == LoopbackReply::Mode::Silent)
                return;
            if (reply.mode == LoopbackReply::Mode::Drop) {
                guarded->abort();
                return;
            }
            QByteArray bytes = render(reply);
            // The header already announces the full length. Of a 7-byte body, 7 / 2 = 3 bytes stay
            // and 4 are cut off.
            if (reply.mode == LoopbackReply::Mode::CutShort)
                bytes.chop(reply.body.size() - reply.body.size() / 2);
            guarded->write(bytes);
            guarded->disconnectFromHost();
        });
    }

    QTcpServer* mTcp = nullptr;
    QHash<QTcpSocket*, QByteArray> mBuffers;
    mutable QMutex mLock;
    mutable QWaitCondition mArrived;
    QHash<QString, Handler> mHandlers;
    Handler mFallback;
    QList<LoopbackRequest> mRequests;
};

LoopbackSoapService::LoopbackSoapService() : mThread(std::make_unique<QThread>()), mServer(new Server)
{
    // Only an object without a parent can change threads, so the destructor has to delete mServer
    // itself. The thread must be started before the blocking call, which would otherwise never
    // return; after it, mPort is set.
    mServer->moveToThread(mThread.get());
    mThread->start();
    QMetaObject::invokeMethod(
        mServer, [this] { mPort = mServer->listen(); }, Qt::BlockingQueuedConnection);
}

LoopbackSoapService::~LoopbackSoapService()
{
    // The listener and sockets have to be deleted on their own thread, so this comes before
    // quit(). A handler must not destroy the service, because the blocking call would then wait
    // for its own thread.
    QMetaObject::invokeMethod(
        mServer, [this] { mServer->stop(); }, Qt::BlockingQueuedConnection);
    mThread->quit();
    mThread->wait();
    delete mServer;
}

QUrl LoopbackSoapService::url(const QString& path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(mPort);
    // A URL with a host needs a path that starts with a slash, so files/101.pkg becomes
    // /files/101.pkg.
    url.setPath(path.startsWith(u'/') ? path : u'/' + path);
    return url;
}

void LoopbackSoapService::setOperation(const QString& operation, Handler handler)
{
    mServer->setHandler(operation, std::move(handler));
}

void LoopbackSoapService::setFallback(Handler handler)
{
    mServer->setFallback(std::move(handler));
}

QList<LoopbackRequest> LoopbackSoapService::requests() const
{
    return mServer->requests();
}

bool LoopbackSoapService::waitForRequests(int count, std::chrono::milliseconds timeout) const
{
    return mServer->waitForRequests(count, timeout);
}

} // namespace brtest
