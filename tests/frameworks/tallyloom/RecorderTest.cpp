/*
 * Follows events from the recorder's buffer into log files and out to the upload service. The
 * recorder owns a processor, collects events while it is running and hands them over in batches;
 * writes and flushes are queued operations, so tests call waitForOperations or shutdown before
 * they look at files. Most tests compare "type/identifier" strings parsed from the XML logs, which
 * shows both what was written and in which order. The last two use a slow and a silent service to
 * hold an upload open while further calls arrive.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "TallyloomTestSupport.h"
#include "support/LoopbackSoapService.h"
#include "support/TestSupport.h"
#include "tallyloom/br_UserExperienceProcessor.h"
#include "tallyloom/br_UserExperienceRecorder.h"

using namespace std::chrono_literals;
using brtest::LoopbackReply;
using brtest::LoopbackRequest;

namespace {

// "type/identifier" of every event block of every log file in the folder, files in name order.
QStringList loggedEvents(const QString& folder)
{
    QStringList events;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        QXmlStreamReader reader(pwtest::readFile(QDir(folder).filePath(name)));
        // EventType comes before EventID in a block, so the type is kept until the identifier
        // completes the pair.
        QString type;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == u"EventType")
                type = reader.readElementText();
            else if (reader.isStartElement() && reader.name() == u"EventID")
                events.append(type + u'/' + reader.readElementText());
        }
    }
    return events;
}

class RecorderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mRoot.isValid()); }

    // The recorder takes over the processor, so tests reach it only through processor(). The
    // lambda stands in for the machine description, with identifiers counting up from 510; it
    // captures the number by value because it is called after this function has returned.
    std::unique_ptr<br_UserExperienceRecorder> makeRecorder(const QUrl& service = QUrl(),
                                                            int systemEvents = 0)
    {
        auto processor =
            std::make_unique<br_UserExperienceProcessor>(tltest::settings(mRoot.path(), service));
        return std::make_unique<br_UserExperienceRecorder>(std::move(processor), [systemEvents] {
            QList<br_DataPackage> events;
            for (int i = 0; i < systemEvents; ++i)
                events.append(br_DataPackage(6, 510 + i, QStringLiteral("value")));
            return events;
        });
    }

    // Writing is asynchronous: reading the folder without waiting could miss a batch or meet a
    // half-written file.
    QStringList logged(br_UserExperienceRecorder& recorder)
    {
        EXPECT_TRUE(recorder.waitForOperations(10s));
        return loggedEvents(logFolder());
    }

    QString logFolder() const { return mRoot.filePath(QStringLiteral("BrellinorLog/Plumewick")); }

    QTemporaryDir mRoot;
};

// Both ends are included: userEvents(1, 11) gives eleven entries, "11/1" to "11/11".
QStringList userEvents(int from, int to)
{
    QStringList events;
    for (int i = from; i <= to; ++i)
        events.append(QStringLiteral("11/%1").arg(i));
    return events;
}

} // namespace

// Twelve events would fill a batch and type 2 would force a write if the recorder were running, so
// an empty log shows that neither trigger works while it is off.
TEST_F(RecorderTest, NothingIsRecordedWhileOff)
{
    auto recorder = makeRecorder();
    for (int i = 0; i < 12; ++i)
        recorder->recordEvent(11, i);
    recorder->recordEvent(2);
    EXPECT_TRUE(logged(*recorder).isEmpty());
    EXPECT_FALSE(recorder->isRecording());
}

// Ten events stay in memory; the eleventh brings all of them to disk, oldest first.
TEST_F(RecorderTest, TheEleventhEventWritesTheBatchInRecordingOrder)
{
    auto recorder = makeRecorder();
    recorder->run();
    for (int i = 1; i <= 10; ++i)
        recorder->recordEvent(11, i);
    EXPECT_TRUE(logged(*recorder).isEmpty());
    recorder->recordEvent(11, 11);
    EXPECT_EQ(logged(*recorder), userEvents(1, 11));
}

// Type 2 does not wait for a full batch. Its identifier defaults to 0, hence "2/0".
TEST_F(RecorderTest, TheQuitEventWritesAtOnce)
{
    auto recorder = makeRecorder();
    recorder->run();
    recorder->recordEvent(2);
    EXPECT_EQ(logged(*recorder), QStringList{"2/0"});
    recorder->recordEvent(11, QStringLiteral("after quit"));
    EXPECT_EQ(logged(*recorder), QStringList{"2/0"});
}

// Type 1 makes the recorder fetch the machine description and put it behind the launch event:
// "1/0", then "6/510" to "6/519".
TEST_F(RecorderTest, TheLaunchEventBringsTheMachineDescriptionAndIsWrittenAtOnce)
{
    auto recorder = makeRecorder(QUrl(), 10);
    recorder->run();
    recorder->recordEvent(1);
    QStringList expected{"1/0"};
    for (int i = 0; i < 10; ++i)
        expected.append(QStringLiteral("6/%1").arg(510 + i));
    EXPECT_EQ(logged(*recorder), expected);
}

TEST_F(RecorderTest, TheBufferSurvivesStopRun)
{
    auto recorder = makeRecorder();
    recorder->run();
    recorder->recordEvent(11, 1, QStringLiteral("one"));
    recorder->recordEvent(11, 2);
    recorder->stopRun();
    EXPECT_FALSE(recorder->isRecording());
    // Recorded while stopped, so it is dropped: 99 must not appear in the log.
    recorder->recordEvent(11, 99);
    recorder->run();
    // Two events were kept from before the stop, so these nine complete the batch of eleven.
    for (int i = 3; i <= 11; ++i)
        recorder->recordEvent(11, i);
    EXPECT_EQ(logged(*recorder), userEvents(1, 11));
}

TEST_F(RecorderTest, FlushesRunOneAtATimeAndNeverSendTheNewCurrentFile)
{
    brtest::LoopbackSoapService service;
    service.setOperation(QStringLiteral("ReceiveEventData"), [](const LoopbackRequest& request) {
        LoopbackReply reply =
            LoopbackReply::soapResult(tltest::kNamespace, QStringLiteral("ReceiveEventData"),
                                      {{QStringLiteral("ReceiveEventDataResult"),
                                        request.soap.values.value(QStringLiteral("logFile"))}});
        // The delay keeps the first flush busy while the calls below are queued behind it.
        reply.delay = 300ms;
        return reply;
    });
    // The old files must exist before run(), because the first flush looks for them.
    QDir().mkpath(logFolder());
    for (const char* old : {"20250101000001.xml", "20250101000002.xml"}) {
        QFile file(QDir(logFolder()).filePath(QString::fromLatin1(old)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<LogEventData/>");
    }

    auto recorder = makeRecorder(service.url(QStringLiteral("UserExperienceService.asmx")), 10);
    recorder->run();
    recorder->run(); // queued behind the first flush
    // Without this wait, stopRun could arrive before the first flush has started and drop that one
    // too.
    ASSERT_TRUE(service.waitForRequests(1, 10s));
    recorder->stopRun(); // drops the second flush; the first finishes
    recorder->run();
    recorder->recordEvent(1); // a new current file, written after the flush
    ASSERT_TRUE(recorder->waitForOperations(20s));

    QStringList sent;
    for (const LoopbackRequest& request : service.requests())
        sent.append(request.soap.values.value(QStringLiteral("logFile")).toString());
    // Each old file is sent once although run() was called three times, and the new current file
    // is not among them.
    EXPECT_EQ(sent, (QStringList{"20250101000001.xml", "20250101000002.xml"}));
    const QStringList remaining = QDir(logFolder()).entryList(QDir::Files);
    ASSERT_EQ(remaining.size(), 1);
    EXPECT_EQ(QDir(logFolder()).filePath(remaining[0]), recorder->processor().currentLogFile());
    // The launch event and its ten description events.
    EXPECT_EQ(loggedEvents(logFolder()).size(), 11);
}

TEST_F(RecorderTest, ShutdownEndsAnUploadUnderWayAndKeepsTheFile)
{
    brtest::LoopbackSoapService service;
    // The service never answers, so the upload stays open until shutdown ends it.
    service.setOperation(QStringLiteral("ReceiveEventData"),
                         [](const LoopbackRequest&) { return LoopbackReply::silent(); });
    QDir().mkpath(logFolder());
    QFile old(QDir(logFolder()).filePath(QStringLiteral("20250101000001.xml")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file stays empty, so it adds no events to the list checked at the end.
    old.close();

    auto recorder = makeRecorder(service.url(QStringLiteral("UserExperienceService.asmx")));
    recorder->run();
    ASSERT_TRUE(service.waitForRequests(1, 10s));
    recorder->run();
    recorder->recordEvent(2);
    recorder->shutdown();
    // The second flush was still queued and must not send anything. The unconfirmed file stays on
    // disk for a later run, and the quit event is written before shutdown returns.
    EXPECT_EQ(service.requests().size(), 1);
    EXPECT_TRUE(old.exists());
    EXPECT_EQ(loggedEvents(logFolder()), QStringList{"2/0"});
}
