#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include "common/br_SoapEnvelope.h"

class QThread;

namespace brtest {

// One HTTP request as the loopback service received it.
struct LoopbackRequest
{
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    br_SoapBody soap; // the parsed envelope of a SOAP POST (valid is false otherwise)

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// What the service does with a request.
struct LoopbackReply
{
    enum class Mode
    {
        Answer,         // status, headers and body, then close
        Drop,           // close the connection without a byte
        Silent,         // keep the connection open and never answer
        AnswerUnframed, // no Content-Length: the body ends when the connection closes
        CutShort,       // announces the whole body, sends its first half, then closes
    };

    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray contentType = QByteArrayLiteral("text/xml; charset=utf-8");
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds delay{0};

    // A SOAP answer: <operation>Response in the namespace with one child per value.
    static LoopbackReply soapResult(const QString& methodNamespace, const QString& operation,
                                    const br_SoapParameters& values);
    // A SOAP 1.1 fault with HTTP status 500.
    static LoopbackReply soapFault(const QString& code, const QString& text);
    static LoopbackReply plain(int status, const QByteArray& body);
    static LoopbackReply dropped();
    static LoopbackReply silent();
    // The reply with its body cut short.
    LoopbackReply cutShort() const;
};

// A small HTTP/1.1 service on 127.0.0.1 (a free port) that plays a SOAP web service in tests.
// It runs on its own thread, so tests may block while a client calls it; handlers run on that
// thread. Requests are answered one per connection. Stops with the object.
class LoopbackSoapService
{
public:
    using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

    LoopbackSoapService();
    ~LoopbackSoapService();
    LoopbackSoapService(const LoopbackSoapService&) = delete;
    LoopbackSoapService& operator=(const LoopbackSoapService&) = delete;

    quint16 port() const { return mPort; }
    QUrl url(const QString& path) const;

    // Answers SOAP requests whose body element is the operation.
    void setOperation(const QString& operation, Handler handler);
    // Answers every other request (default: 404).
    void setFallback(Handler handler);

    QList<LoopbackRequest> requests() const;
    // Waits until at least count requests have arrived; false after the time-out.
    bool waitForRequests(int count, std::chrono::milliseconds timeout) const;

private:
    class Server;

    std::unique_ptr<QThread> mThread;
    Server* mServer = nullptr;
    quint16 mPort = 0;
};

} // namespace brtest
