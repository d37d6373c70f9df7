/*
 * Checks the SOAP layer from its text form up to whole calls. The envelope tests compare written
 * XML with a fixed text and feed the reader good and broken documents. The client tests start a
 * loopback service, register a handler for the Echo operation and then make a blocking call, so
 * the handler must be set before the call. What comes back is judged by the outcome, the HTTP
 * status and the values in the body, and in one test also by what the service recorded of the
 * request.
 */
#include <gtest/gtest.h>

#include <thread>

#include "common/br_SoapClient.h"
#include "common/br_SoapEnvelope.h"
#include "support/LoopbackSoapService.h"

using namespace std::chrono_literals;
using brtest::LoopbackReply;
using brtest::LoopbackRequest;
using brtest::LoopbackSoapService;
using Outcome = br_SoapResponse::Outcome;

namespace {

const QString kNs = QStringLiteral("http://example.test/Usage/");

// The parameter holds a less-than sign and an ampersand, so it only survives the round trip if the
// writer escapes it and the reader restores it. The 5 s default is for calls that should be
// answered; tests about time pass their own limit.
br_SoapRequest echoRequest(const LoopbackSoapService& service, std::chrono::milliseconds timeout = 5s)
{
    br_SoapRequest request;
    request.endpoint = service.url(QStringLiteral("Service.asmx"));
    request.methodNamespace = kNs;
    request.method = QStringLiteral("Echo");
    request.parameters = {{QStringLiteral("text"), QStringLiteral("a < b & c")}};
    request.timeout = timeout;
    return request;
}

} // namespace

// The C++ type held by each value picks its xsi:type: a QByteArray becomes base64Binary (the two
// bytes of "hi" give aGk=), 2u an unsignedInt, -3 an int, a bool the word false. The comparison
// covers every byte, including parameter order, the spaces between the namespace declarations and
// the final newline.
TEST(SoapEnvelope, WritesTheCanonicalRequest)
{
    const QByteArray xml = br_SoapEnvelope::write(kNs, QStringLiteral("ReceiveEventData"),
                                                  {{QStringLiteral("eventData"), QByteArray("hi")},
                                                   {QStringLiteral("length"), 2u},
                                                   {QStringLiteral("logFile"), QStringLiteral("a&b.xml")},
                                                   {QStringLiteral("count"), -3},
                                                   {QStringLiteral("zipFormat"), false}});
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
                                " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                                "<soap:Body><ReceiveEventData xmlns=\"http://example.test/Usage/\">"
                                "<eventData xsi:type=\"xsd:base64Binary\">aGk=</eventData>"
                                "<length xsi:type=\"xsd:unsignedInt\">2</length>"
                                "<logFile xsi:type=\"xsd:string\">a&amp;b.xml</logFile>"
                                "<count xsi:type=\"xsd:int\">-3</count>"
                                "<zipFormat xsi:type=\"xsd:boolean\">false</zipFormat>"
                                "</ReceiveEventData></soap:Body></soap:Envelope>\n";
    // Compared as std::string, which gtest prints as readable text when the two differ.
    EXPECT_EQ(xml.toStdString(), expected.toStdString());
}

TEST(SoapEnvelope, ReadsBodiesByLocalName)
{
    // Expected result for one document. When valid is false, the element name and the values must
    // be empty too.
    struct Case
    {
        const char* name;
        QByteArray xml;
        bool valid;
        bool fault;
        QString element;
        QVariantMap values;
    };
    // Left open on purpose: each case that uses it adds its own closing tag, and the truncated one
    // leaves it out. The prefix is s where the writer uses soap, so the reader has to go by the
    // namespace and not by the prefix.
    const QByteArray env = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    // Blanks inside a value are kept (" 1 " stays " 1 "). An empty element gives an empty string,
    // whereas a nil element gives no entry at all, so a caller can tell the two apart. A fault
    // counts as a valid body. The truncated case holds a complete A element, yet nothing of it may
    // be reported.
    const Case cases[] = {
        {"qualified and unqualified children",
         env + "<s:Header><x/></s:Header><s:Body><R xmlns=\"urn:a\"><One> 1 </One><b:Two "
               "xmlns:b=\"urn:b\">2</b:Two>"
               "<Three/></R></s:Body></s:Envelope>",
         true,
         false,
         "R",
         {{"One", " 1 "}, {"Two", "2"}, {"Three", ""}}},
        {"nil values are skipped",
         env + "<s:Body><R><A xsi:nil=\"true\"/><B>x</B></R></s:Body></s:Envelope>",
         true,
         false,
         "R",
         {{"B", "x"}}},
        {"fault",
         env + "<s:Body><s:Fault><faultcode>s:Server</faultcode><faultstring>boom</faultstring></s:Fault>"
               "</s:Body></s:Envelope>",
         true,
         true,
         "Fault",
         {{"faultcode", "s:Server"}, {"faultstring", "boom"}}},
        {"wrong envelope namespace", "<Envelope><Body><R/></Body></Envelope>", false, false, "", {}},
        {"empty body", env + "<s:Body></s:Body></s:Envelope>", false, false, "", {}},
        {"truncated", env + "<s:Body><R><A>1</A>", false, false, "", {}},
        {"not xml", "HTTP error page", false, false, "", {}},
    };
    for (const Case& c : cases) {
        const br_SoapBody body = br_SoapEnvelope::read(c.xml);
        EXPECT_EQ(body.valid, c.valid) << c.name;
        EXPECT_EQ(body.fault, c.fault) << c.name;
        EXPECT_EQ(body.element, c.element) << c.name;
        EXPECT_EQ(body.values, c.values) << c.name;
    }
    // Index 2 is the fault case, so a case inserted before it would make this read the wrong
    // document. Code and text of a fault are offered as fields of their own as well as among the
    // values.
    const br_SoapBody fault = br_SoapEnvelope::read(cases[2].xml);
    EXPECT_EQ(fault.faultCode, "s:Server");
    EXPECT_EQ(fault.faultString, "boom");
}

TEST(SoapClient, SendsThePostAndReadsTheAnswer)
{
    LoopbackSoapService service;
    // Answers with the text as the service decoded it, so the comparison below covers escaping in
    // both directions. A result for Echo arrives in an element named EchoResponse.
    service.setOperation(QStringLiteral("Echo"), [](const LoopbackRequest& request) {
        return LoopbackReply::soapResult(kNs, QStringLiteral("Echo"),
                                         {{QStringLiteral("EchoResult"), request.soap.values.value("text")}});
    });
    br_SoapClient client;
    const br_SoapResponse response = client.call(echoRequest(service));
    EXPECT_EQ(response.outcome, Outcome::Answered);
    EXPECT_EQ(response.httpStatus, 200);
    EXPECT_EQ(response.body.element, "EchoResponse");
    EXPECT_EQ(response.value(QStringLiteral("EchoResult")), "a < b & c");

    const QList<LoopbackRequest> requests = service.requests();
    // One call makes exactly one request. This is an ASSERT because the lines below index into the
    // list.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/Service.asmx");
    // The quotation marks are part of the header value.
    EXPECT_EQ(requests[0].header("SOAPAction"), "\"http://example.test/Usage/Echo\"");
    EXPECT_EQ(requests[0].header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(requests[0].soap.elementNamespace, kNs);
}

TEST(SoapClient, EveryFailureEndsTheCallWithItsOutcome)
{
    // One way for a call to fail, with the outcome and HTTP status expected from it.
    struct Case
    {
        const char* name;
        LoopbackReply reply;
        Outcome outcome;
        int status;
        // Answers get time to spare on a busy machine; the time-out cases end on a short one.
        std::chrono::milliseconds timeout = 10s;
    };
    // Ten bytes past the limit, so the size alone must stop it.
    LoopbackReply huge = LoopbackReply::plain(200, QByteArray(br_SoapCall::kMaxAnswerBytes + 10, 'x'));
    // A well-formed answer that comes after 2 s. Its case allows 400 ms, so nothing but the time
    // makes it fail.
    LoopbackReply slow = LoopbackReply::soapResult(kNs, QStringLiteral("Echo"), {});
    slow.delay = 2s;
    // A fault arrives with status 500 but is still told apart from a plain HTTP error such as the
    // 404. The status is kept if it had been received: an answer cut short still reports 200,
    // while a dropped connection or a time-out reports 0.
    const Case cases[] = {
        {"fault", LoopbackReply::soapFault(QStringLiteral("soap:Server"), QStringLiteral("no")),
         Outcome::Fault, 500},
        {"not found", LoopbackReply::plain(404, "missing"), Outcome::TransportError, 404},
        {"status 200 without an envelope", LoopbackReply::plain(200, "<html/>"), Outcome::Malformed, 200},
        {"dropped connection", LoopbackReply::dropped(), Outcome::TransportError, 0},
        {"answer cut short", LoopbackReply::soapResult(kNs, QStringLiteral("Echo"), {}).cutShort(),
         Outcome::TransportError, 200},
        {"never answers", LoopbackReply::silent(), Outcome::TimedOut, 0, 400ms},
        {"answers too slowly", slow, Outcome::TimedOut, 0, 400ms},
        {"answer too large", huge, Outcome::TooLarge, 0},
    };
    for (const Case& c : cases) {
        // Service and client are new for each case, so a late or silent reply from one case can't
        // disturb the next.
        LoopbackSoapService service;
        service.setOperation(QStringLiteral("Echo"), [&](const LoopbackRequest&) { return c.reply; });
        br_SoapClient client;
        const br_SoapResponse response = client.call(echoRequest(service, c.timeout));
        EXPECT_EQ(response.outcome, c.outcome) << c.name;
        // For an answer that is too large the status is left open, and the 0 in the table is not
        // compared.
        if (c.outcome != Outcome::TooLarge) {
            EXPECT_EQ(response.httpStatus, c.status) << c.name;
        }
        // After any failure the result reads as null, even where the status was 200.
        EXPECT_TRUE(response.value(QStringLiteral("EchoResult")).isNull()) << c.name;
        if (c.outcome == Outcome::Fault) {
            EXPECT_EQ(response.body.faultString, "no");
        }
    }
}

// Both requests must end as Invalid. For the second, that outcome rather than TransportError shows
// that the missing method name is noticed before a connection failure could be reported.
TEST(SoapClient, RefusesRequestsThatCannotBeSent)
{
    br_SoapClient client;
    br_SoapRequest request;
    request.method = QStringLiteral("Echo");
    request.endpoint = QUrl(QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(client.call(request).outcome, Outcome::Invalid);
    request.endpoint = QUrl(QStringLiteral("http://127.0.0.1:1/x"));
    request.method.clear();
    EXPECT_EQ(client.call(request).outcome, Outcome::Invalid);
}

TEST(SoapClient, AbortFromAnotherThreadEndsAWaitingCall)
{
    LoopbackSoapService service;
    service.setOperation(QStringLiteral("Echo"),
                         [](const LoopbackRequest&) { return LoopbackReply::silent(); });
    br_SoapClient client;
    // Waits until the service has the request, so the abort meets a call that is already waiting
    // for its answer. The wait gives up after 5 s and aborts anyway.
    std::thread aborter([&] {
        service.waitForRequests(1, 5s);
        client.abort();
    });
    // The limit of 10 s is longer than the aborter's 5 s wait, so the abort should come before a
    // time-out could end the call. The service never answers, which leaves no other regular
    // ending.
    const br_SoapResponse response = client.call(echoRequest(service, 10s));
    // The thread uses the service and the client by reference and has to end before they are
    // destroyed. A std::thread destroyed while still joinable would also terminate the program.
    aborter.join();
    EXPECT_EQ(response.outcome, Outcome::Aborted);
}
