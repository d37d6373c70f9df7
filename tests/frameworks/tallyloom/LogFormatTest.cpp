/*
 * Checks the XML and binary log writers against exact bytes, and reads their files back as a
 * consumer would. Most tests make an empty file with newFile, let recordHeader fill it and append
 * event blocks with recordDataPackages or recordDataPackage; the result is then compared whole,
 * parsed as XML, or walked block by block. The event helper gives its events one fixed time, so
 * expected blocks can be spelled out as literals. The full-disk test lowers the file size limit of
 * the whole process for a while and counts error log entries, so it starts error reporting first.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>

#include "TallyloomTestSupport.h"
#include "common/BRReportError.h"
#include "support/TestSupport.h"
#include "tallyloom/UserExperienceContants.h"
#include "tallyloom/br_UserExperienceBinaryHandler.h"
#include "tallyloom/br_UserExperienceXmlHandler.h"

using tltest::fixedTime;

namespace {

br_DataPackage event(int32_t type, int32_t id, const QString& message)
{
    return br_DataPackage(type, id, message, fixedTime());
}

// Opening with WriteOnly creates the file, or empties one already there, and the QFile closes it
// on return. The file has to exist before events are appended: the binary writer does not create
// one for a missing path.
QString newFile(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

// The messages of a log file's event blocks, in file order.
QStringList xmlMessages(const QByteArray& xml, int* blocks)
{
    // An event without a message has a block but no EventMessage element, so it raises the count
    // and adds nothing to the list. Callers therefore compare both.
    QStringList messages;
    *blocks = 0;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"EventDataBlock")
            ++*blocks;
        // readElementText leaves the reader on the element's end tag, so the loop goes on behind
        // the text.
        if (reader.isStartElement() && reader.name() == u"EventMessage")
            messages.append(reader.readElementText());
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return messages;
}

// Files may not grow past the limit while it lives: a write that meets it fails as on a full disk.
class FileSizeLimit
{
public:
    // Ignoring SIGXFSZ comes first, in the initializer, because the signal's default action ends
    // the process. Once it is ignored, a write beyond the limit returns an error that the code
    // under test can handle.
    explicit FileSizeLimit(rlim_t bytes) : mHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        rlimit small = mSaved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        small.rlim_cur = bytes;
        // Tests must ask isSet() before they rely on the limit; if setrlimit fails, writes go on
        // as usual.
        mSet = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the old handler returns; in the other order, a write in
        // between could still raise the signal with its default action.
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mHandler);
    }
    // A copy would restore the limit and the handler a second time, at the end of its own life, so
    // copying is ruled out.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return mSet; }

private:
    void (*mHandler)(int);
    rlimit mSaved{};
    bool mSet = false;
};

// The event types of a binary log's blocks, walked by their sizes as a reader does; the walk must end at
// the file's end.
QList<int> binaryTypes(const QByteArray& bytes)
{
    QList<int> types;
    // Blocks start behind the 120-byte header. Each has 22 fixed bytes, namely size (4), time
    // (14), type (2) and identifier (2), followed by the message; the type therefore lies at
    // offset 18.
    qsizetype offset = 120;
    while (offset + 22 <= bytes.size()) {
        const qint32 size = qFromLittleEndian<qint32>(bytes.constData() + offset);
        // The size counts the whole block, fixed bytes included. Anything smaller is damage, and a
        // zero would keep the loop on the same spot forever.
        if (size < 22)
            break;
        types.append(qFromLittleEndian<quint16>(bytes.constData() + offset + 18));
        offset += size;
    }
    // Both kinds of damage show here. Leftover bytes too few for a block leave the offset short of
    // the end, and a size that promises more than the file holds carries it past the end.
    EXPECT_EQ(offset, bytes.size()) << "a torn block at the end";
    return types;
}

} // namespace

// The header alone and the file after an append are both compared whole. The append changes the
// XML declaration from single to double quotes but must keep every header element as it was.
TEST(XmlLog, HeaderAndAppendedBlocksMatchTheLayoutByteForByte)
{
    QTemporaryDir dir;
    const QString path = newFile(dir, QStringLiteral("20260304050607.xml"));
    br_UserExperienceXmlHandler writer;
    ASSERT_TRUE(writer.recordHeader(tltest::header(), path));

    const QByteArray header = pwtest::readFile(path);
    // The creation time comes from the clock, so it is taken out of the written file and put into
    // the expected text; the pattern checks only its form.
    static const QRegularExpression stamp(
        QStringLiteral("<CreationTime>(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)</CreationTime>"));
    const QRegularExpressionMatch created = stamp.match(QString::fromUtf8(header));
    ASSERT_TRUE(created.hasMatch()) << header.constData();
    const QByteArray headerElements =
        "<LogFile>20260304050607.xml</LogFile><CreationTime>" + created.captured(1).toLatin1() +
        "</CreationTime><UserID>" + tltest::kUserID.toLatin1() +
        "</UserID><ProductID>42</ProductID><ProductVersion>1.2.3</ProductVersion><InstanceID>" +
        tltest::kInstanceID.toLatin1() + "</InstanceID>";
    const QByteArray expectedHeader =
        "<?xml version='1.0' encoding='utf-8'?><LogEventData author=\"Brellinor\">" + headerElements +
        "</LogEventData>";
    EXPECT_EQ(header.toStdString(), expectedHeader.toStdString());

    // The second event covers negative numbers and a null message, for which no EventMessage
    // element is written.
    writer.recordDataPackages(
        {event(11, 42, QStringLiteral("edit body text site")), event(-1, -300, QString())}, path);
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><LogEventData author=\"Brellinor\">" + headerElements +
        "<EventDataBlock><EventDateTime>03/04/2026 05:06:07</EventDateTime><EventType>11</EventType>"
        "<EventID>42</EventID><EventMessage>edit body text site</EventMessage></EventDataBlock>"
        "<EventDataBlock><EventDateTime>03/04/2026 05:06:07</EventDateTime><EventType>-1</EventType>"
        "<EventID>-300</EventID></EventDataBlock></LogEventData>";
    EXPECT_EQ(pwtest::readFile(path).toStdString(), expected.toStdString());
}

// Three appends, two of batches and one of a single event, must come out in the order they were
// made. Markup characters, quotes and a character outside the basic plane must read back
// unchanged.
TEST(XmlLog, MessagesRoundTripAndBatchesKeepTheirOrder)
{
    QTemporaryDir dir;
    const QString path = newFile(dir, QStringLiteral("20260101000000.xml"));
    br_UserExperienceXmlHandler writer;
    ASSERT_TRUE(writer.recordHeader(tltest::header(), path));
    writer.recordDataPackages({event(1, 0, QStringLiteral("a & b")), event(2, 0, QStringLiteral("x < y > z")),
                               event(3, 0, QStringLiteral("\"quoted\" \u00e9\U0001F600"))},
                              path);
    writer.recordDataPackages(
        {event(4, 0, QStringLiteral("q")), event(5, 0, QString()), event(6, 0, QStringLiteral(""))}, path);
    // XML 1.0 does not allow the control character U+0007, so the message is expected back with
    // U+FFFD in its place. Written raw, it would make the file unparsable for the next append.
    writer.recordDataPackage(event(7, 0, QStringLiteral("bell\x07 and nul")), path);

    int blocks = 0;
    const QStringList messages = xmlMessages(pwtest::readFile(path), &blocks);
    // Seven events but five messages: events 5 and 6, one with a null and one with an empty text,
    // have blocks without a message.
    EXPECT_EQ(blocks, 7);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("a & b"), QStringLiteral("x < y > z"),
                                     QStringLiteral("\"quoted\" \u00e9\U0001F600"), QStringLiteral("q"),
                                     QStringLiteral("bell\uFFFD and nul")}));
}

// Line ends in messages survive the appends that follow, each of which reads the file again.
TEST(XmlLog, LineEndsInMessagesSurviveLaterAppends)
{
    QTemporaryDir dir;
    const QString path = newFile(dir, QStringLiteral("20260101000000.xml"));
    br_UserExperienceXmlHandler writer;
    ASSERT_TRUE(writer.recordHeader(tltest::header(), path));
    // An XML parser turns a raw CR or CR LF into a single LF, so these texts come back intact only
    // if carriage returns are written as character references. The last one consists of line ends
    // alone.
    const QStringList written{QStringLiteral("one\rCR"), QStringLiteral("two\nLF"),
                              QStringLiteral("three\r\nCRLF"), QStringLiteral("\r\n\r")};
    writer.recordDataPackages({event(1, 0, written[0]), event(2, 0, written[1]), event(3, 0, written[2])},
                              path);
    // The first three messages are read and written again by two more appends, this one by one
    // more.
    writer.recordDataPackage(event(4, 0, written[3]), path);
    writer.recordDataPackage(event(5, 0, QStringLiteral("last")), path);

    int blocks = 0;
    EXPECT_EQ(xmlMessages(pwtest::readFile(path), &blocks), written + QStringList{QStringLiteral("last")});
    EXPECT_EQ(blocks, 5);
}

// A product identifier may be given as a number or as text that converts to one. A header that
// fails makes recordHeader return false and leaves the file empty, with no partial elements.
TEST(XmlLog, ProductIdentifierIsWrittenAsAnIntegerAndBadHeadersWriteNothing)
{
    struct Case
    {
        const char* name;
        QVariantMap header;
        bool written;
        QByteArray productElement;
    };
    QVariantMap missingUser = tltest::header();
    missingUser.remove(QLatin1String(kBRUserExperienceUserID));
    const Case cases[] = {
        {"number", tltest::header(42), true, "<ProductID>42</ProductID>"},
        {"text", tltest::header(QStringLiteral("42")), true, "<ProductID>42</ProductID>"},
        {"negative", tltest::header(-7), true, "<ProductID>-7</ProductID>"},
        {"not a number", tltest::header(QStringLiteral("forty")), false, {}},
        {"missing user", missingUser, false, {}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = newFile(dir, QStringLiteral("20260101000000.xml"));
        br_UserExperienceXmlHandler writer;
        EXPECT_EQ(writer.recordHeader(c.header, path), c.written) << c.name;
        const QByteArray text = pwtest::readFile(path);
        if (c.written) {
            EXPECT_TRUE(text.contains(c.productElement)) << c.name;
        } else {
            EXPECT_TRUE(text.isEmpty()) << c.name;
        }
    }
}

// An append has to parse the existing document first. If that fails, as with an empty file or an
// unclosed element, the event is dropped and the content stays byte for byte the same.
TEST(XmlLog, AFileThatDoesNotParseReceivesNothing)
{
    QTemporaryDir dir;
    br_UserExperienceXmlHandler writer;
    for (const QByteArray& content : {QByteArray(), QByteArray("<LogEventData><unclosed>")}) {
        const QString path = newFile(dir, QStringLiteral("20260101000000.xml"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        file.close();
        writer.recordDataPackage(event(1, 0, QStringLiteral("lost")), path);
        EXPECT_EQ(pwtest::readFile(path), content);
    }
}

TEST(BinaryLog, HeaderFillsItsFieldsAtTheirOffsets)
{
    const QByteArray block = br_UserExperienceBinaryHandler::headerBlock(tltest::header(0x01020304, "1.2.3"));
    // Bytes not replaced below must be zero, such as the rest of the version field after its five
    // characters (55 to 69) and the tail from 106 on. Each replacement is as long as the range it
    // replaces, so the total stays 120.
    QByteArray expected(120, '\0');
    expected.replace(0, 9, "Brellinor");
    expected.replace(10, 36, tltest::kUserID.toLatin1());
    // The product identifier is little-endian: 0x01020304 is stored as 04 03 02 01.
    expected.replace(46, 4, QByteArray("\x04\x03\x02\x01", 4));
    expected.replace(50, 5, "1.2.3");
    expected.replace(70, 36, tltest::kInstanceID.toLatin1());
    EXPECT_EQ(block.toHex().toStdString(), expected.toHex().toStdString());
}

// A text that does not fit is never cut short: recordHeader fails and the file stays empty. A text
// that fills its field exactly is accepted, so no terminating zero is required.
TEST(BinaryLog, TextsLongerThanTheirFieldsFailTheWholeHeader)
{
    struct Case
    {
        const char* name;
        QString userID;
        QString version;
        bool fits;
    };
    // Fields are measured in encoded bytes, not characters. In the last case 11 characters of two
    // bytes each make 22 bytes, which is more than the 20 of the version field.
    const Case cases[] = {
        {"36-character user", tltest::kUserID, QStringLiteral("1"), true},
        {"37-character user", tltest::kUserID + u'x', QStringLiteral("1"), false},
        {"20-character version", tltest::kUserID, QString(20, u'9'), true},
        {"21-character version", tltest::kUserID, QString(21, u'9'), false},
        {"20 bytes of two-byte characters", tltest::kUserID, QString(11, QChar(0xE9)), false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = newFile(dir, QStringLiteral("20260101000000.dat"));
        br_UserExperienceBinaryHandler writer;
        EXPECT_EQ(writer.recordHeader(tltest::header(1, c.version, c.userID), path), c.fits) << c.name;
        EXPECT_EQ(QFileInfo(path).size(), c.fits ? 120 : 0) << c.name;
    }
}

TEST(BinaryLog, BlocksCarrySizeTimeLowBitsAndMessageBytes)
{
    struct Case
    {
        const char* name;
        br_DataPackage event;
        QByteArray expected;
    };
    const QByteArray stamp = "03042026050607";
    // The sizes are 22 plus the message bytes: 19 characters give 41 (0x29), one two-byte
    // character gives 24 (0x18). Type and identifier keep their low 16 bits, so 70000 (0x11170)
    // becomes 0x1170, stored as 70 11. The explicit lengths are needed because the literals
    // contain zero bytes.
    const Case cases[] = {
        {"body text", event(11, 42, QStringLiteral("edit body text site")),
         QByteArray("\x29\0\0\0", 4) + stamp + QByteArray("\x0b\0\x2a\0", 4) + "edit body text site"},
        {"two-byte character", event(4, 0, QStringLiteral("\u00e9")),
         QByteArray("\x18\0\0\0", 4) + stamp + QByteArray("\x04\0\0\0", 4) + "\xc3\xa9"},
        {"identifier above 16 bits", event(6, 70000, QString()),
         QByteArray("\x16\0\0\0", 4) + stamp + QByteArray("\x06\0\x70\x11", 4)},
        {"negative type", event(-2, 1, QString()),
         QByteArray("\x16\0\0\0", 4) + stamp + QByteArray("\xfe\xff\x01\0", 4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(br_UserExperienceBinaryHandler::dataBlock(c.event).toHex(), c.expected.toHex()) << c.name;

    // An event without a valid time gives an empty block, which the batch writer leaves out.
    br_DataPackage timeless = event(1, 1, QString());
    timeless.setEventTime(QDateTime());
    EXPECT_TRUE(br_UserExperienceBinaryHandler::dataBlock(timeless).isEmpty());
}

TEST(BinaryLog, BatchesAppendAfterTheHeaderAndSkipBrokenEvents)
{
    QTemporaryDir dir;
    const QString path = newFile(dir, QStringLiteral("20260101000000.dat"));
    br_UserExperienceBinaryHandler writer;
    ASSERT_TRUE(writer.recordHeader(tltest::header(), path));
    br_DataPackage timeless(9, 9, QString());
    timeless.setEventTime(QDateTime());
    // The timeless event sits in the middle, so the test shows that the batch goes on behind it
    // instead of ending there.
    writer.recordDataPackages({event(1, 0, QStringLiteral("ab")), timeless, event(2, 0, QString())}, path);
    writer.recordDataPackage(event(3, 0, QStringLiteral("c")), path);

    EXPECT_EQ(binaryTypes(pwtest::readFile(path)), (QList<int>{1, 2, 3}));

    writer.recordDataPackage(event(1, 0, QString()), dir.filePath(QStringLiteral("missing.dat")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.dat"))));
}

// A batch that meets a full disk keeps the blocks it wrote whole; the file is cut back to the last
// whole block and the loss is logged once per batch.
TEST(BinaryLog, AFullDiskLeavesOnlyWholeBlocksAndLogsEachLostBatchOnce)
{
    BRReportError::InitErrorReporting();
    QTemporaryDir dir;
    const QString path = newFile(dir, QStringLiteral("20260101000000.dat"));
    br_UserExperienceBinaryHandler writer;
    ASSERT_TRUE(writer.recordHeader(tltest::header(), path));
    // Blocks larger than the error log, so that the limit stops the log file's writes, not the error log's.
    const QString message(65536, u'm');
    // Each 'm' takes one byte, so a block has 22 + 65536 = 65558 bytes.
    const qint64 block = 22 + message.size();
    writer.recordDataPackage(event(1, 0, message), path);
    const qint64 before = QFileInfo(path).size();
    ASSERT_EQ(before, 120 + block);

    const int entries = tltest::errorLogEntries();
    {
        // The limit leaves room for two and a half blocks. Events 2 and 3 fit, event 4 is stopped
        // halfway and must be cut off again, and the half block of space then left is too small
        // for event 6 as well.
        const FileSizeLimit full(rlim_t(before + 2 * block + block / 2));
        ASSERT_TRUE(full.isSet());
        writer.recordDataPackages(
            {event(2, 0, message), event(3, 0, message), event(4, 0, message), event(5, 0, message)}, path);
        writer.recordDataPackages({event(6, 0, message)}, path);
    }
    EXPECT_EQ(binaryTypes(pwtest::readFile(path)), (QList<int>{1, 2, 3}));
    // Two batches lost events, hence two entries, although the first batch lost both 4 and 5.
    EXPECT_EQ(tltest::errorLogEntries() - entries, 2);

    // With room again, the next batch follows the last whole block.
    writer.recordDataPackages({event(7, 0, QStringLiteral("x"))}, path);
    EXPECT_EQ(binaryTypes(pwtest::readFile(path)), (QList<int>{1, 2, 3, 7}));
    BRReportError::TerminateErrorReporting();
}
