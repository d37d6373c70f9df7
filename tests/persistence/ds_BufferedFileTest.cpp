/*
 * Exercises paged reading and writing of files, and the check that tells native XML documents by
 * their opening bytes. ds_BufferedFile holds a page in memory and a mark that reads and writes
 * advance; a changed page reaches the disk when another page is loaded or the object is destroyed.
 * Tests that inspect the disk through QFile therefore bring about one of these first. Much of the
 * file content is computed from its position, so expected bytes can be worked out for any offset.
 * Failures are checked by both their result and the log entries they leave.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "LogLines.h"
#include "ScratchFolder.h"
#include "foundation/ds_BufferedFile.h"
#include "persistence/ds_FileRegistry.h"

namespace {

// Neighbouring bytes differ by 7 modulo 256, so a read that is off by one shows up. Position 0
// gives 3, position 36 gives 255 and position 37 wraps to 6. The sequence repeats every 256
// positions.
unsigned char patternByte(quint64 position)
{
    return static_cast<unsigned char>((position * 7 + 3) & 0xFF);
}

QByteArray pattern(quint64 from, quint64 count)
{
    QByteArray bytes;
    for (quint64 i = 0; i < count; ++i)
        bytes.append(char(patternByte(from + i)));
    return bytes;
}

using BufferedFile = ScratchFolder;

} // namespace

TEST_F(BufferedFile, ReadsAcrossPageBoundaries)
{
    const QString path = makeFile(QStringLiteral("data"), pattern(0, 10000));
    ds_BufferedFile file(path, 4096);
    EXPECT_EQ(file.GetLength(), 10000u);
    EXPECT_FALSE(file.IsReadOnly());
    // 4090 and 8190 straddle multiples of the page size, 100 moves backwards, and 9990 ends
    // exactly on the last byte.
    for (const quint64 start : {quint64(0), quint64(4090), quint64(8190), quint64(100), quint64(9990)}) {
        file.SetMark(start);
        char buffer[10];
        ASSERT_TRUE(file.Read(buffer, 10));
        EXPECT_EQ(QByteArray(buffer, 10), pattern(start, 10)) << start;
        EXPECT_EQ(file.GetMark(), start + 10);
    }
    file.SetMark(1);
    const QByteArray big = file.Read(9000); // spans three pages that start at unaligned places
    EXPECT_EQ(big, pattern(1, 9000));
}

TEST_F(BufferedFile, ReadsAtAndBeyondTheEnd)
{
    const QString path = makeFile(QStringLiteral("short"), pattern(0, 100));
    ds_BufferedFile file(path, 4096);
    ErrorLogCapture failures;

    char buffer[1024];
    quint64 countRead = 0;
    // A short read is a success; only the count tells the caller that 100 of the 1024 bytes were
    // filled.
    EXPECT_TRUE(file.ReadBytes(buffer, sizeof buffer, countRead));
    EXPECT_EQ(countRead, 100u);
    EXPECT_TRUE(file.Read(buffer, 1)); // at the end: nothing, and no failure

    file.SetMark(90);
    EXPECT_EQ(file.Read(quint32(100)), pattern(90, 10));
    // Null and empty arrays mean different things: null is a failed read, empty is the end of the
    // file.
    EXPECT_FALSE(file.Read(quint32(1)).isNull()); // empty but not failed
    EXPECT_EQ(failures.count(), 0u);

    // A mark equal to the length, 100, is the end and reads nothing successfully; one position
    // further is an error. It is the reads that fail and log, once each.
    file.SetMark(101);
    EXPECT_FALSE(file.Read(buffer, 1));
    EXPECT_TRUE(file.Read(quint32(0x7FFFFFFF)).isNull());
    EXPECT_EQ(countFrom(failures, "ds_BufferedFile.cpp"), 2u);
    file.SetMark(0);
    EXPECT_EQ(file.Read(quint32(0xFFFFFFFF)).size(), 100); // sized by the file, not the request
}

TEST_F(BufferedFile, LittleEndianIntegers)
{
    // In little-endian order the bytes FE FF make 0xFFFE, which is -2 as a signed 16-bit value,
    // and 80 makes -128. That leaves 7F for the partial read.
    const QString path = makeFile(QStringLiteral("ints"), QByteArray("\x01\x02\x03\x04\xFE\xFF\x80\x7F", 8));
    ds_BufferedFile file(path, 3); // integers straddle pages
    quint32 u32 = 0;
    qint16 s16 = 0;
    qint8 s8 = 0;
    quint8 u8 = 0;
    ASSERT_TRUE(file.ReadInt(u32));
    EXPECT_EQ(u32, 0x04030201u);
    ASSERT_TRUE(file.ReadInt(s16));
    EXPECT_EQ(s16, -2);
    ASSERT_TRUE(file.ReadInt(s8));
    EXPECT_EQ(s8, -128);
    // One byte left: it becomes the low byte; none left: 0, both successes.
    quint16 partial = 0xAAAA;
    ASSERT_TRUE(file.ReadInt(partial));
    EXPECT_EQ(partial, 0x007Fu);
    ASSERT_TRUE(file.ReadInt(partial));
    EXPECT_EQ(partial, 0u);
    // Beyond the end the variable is left alone.
    file.SetMark(20);
    u8 = 9;
    ErrorLogCapture failures;
    EXPECT_FALSE(file.ReadInt(u8));
    EXPECT_EQ(u8, 9);

    file.SetMark(0);
    // The three writes cover 4 + 2 + 1 = 7 of the 8 bytes, so the file does not grow.
    ASSERT_TRUE(file.WriteInt(qint32(-2)));
    ASSERT_TRUE(file.WriteInt(quint16(0xBEEF)));
    ASSERT_TRUE(file.WriteInt(qint8(5)));
    file.SetMark(0);
    qint32 s32 = 0;
    ASSERT_TRUE(file.ReadInt(s32));
    EXPECT_EQ(s32, -2);
    quint16 u16 = 0;
    ASSERT_TRUE(file.ReadInt(u16));
    EXPECT_EQ(u16, 0xBEEF);
}

TEST_F(BufferedFile, ChangedPagesAreWrittenBack)
{
    const QString path = makeFile(QStringLiteral("write"), pattern(0, 5000));
    {
        // The enclosing block ends this object's life before the whole file is compared, since its
        // last changes are written only then.
        ds_BufferedFile file(path, 1024);
        file.SetMark(1020);
        ASSERT_TRUE(file.Write(QByteArray("ABCDEFGH"))); // crosses a page boundary
        file.SetMark(3000);
        char byte;
        ASSERT_TRUE(file.Read(&byte, 1)); // loading another page writes the changed one back
        QFile check(path);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        // Only the four bytes before position 1024 are compared while the object is alive; the
        // rest is checked after it is gone.
        EXPECT_EQ(check.readAll().mid(1020, 4), QByteArray("ABCD"));

        file.SetMark(4998);
        // Two bytes are overwritten and three added: 4998 + 5 = 5003. The new length is reported
        // at once, before the destructor has run.
        ASSERT_TRUE(file.Write("tail!", 5)); // extends the file
        EXPECT_EQ(file.GetLength(), 5003u);
    } // the destructor writes the last page back
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    const QByteArray content = check.readAll();
    EXPECT_EQ(content.size(), 5003);
    // The window covers four untouched bytes on either side of the eight written, so a write that
    // spills over would be seen.
    EXPECT_EQ(content.mid(1016, 16), pattern(1016, 4) + "ABCDEFGH" + pattern(1028, 4));
    EXPECT_TRUE(content.endsWith("tail!"));
    EXPECT_EQ(content.left(1016), pattern(0, 1016));
}

TEST_F(BufferedFile, ReadingWithinThePageDoesNotTouchTheFileAgain)
{
    const QString path = makeFile(QStringLiteral("cached"), pattern(0, 8192));
    ds_BufferedFile file(path, 4096);
    char first[4];
    file.SetMark(10);
    // This read loads the page that the later reads are expected to reuse.
    ASSERT_TRUE(file.Read(first, 4));
    {
        QFile other(path);
        ASSERT_TRUE(other.open(QIODevice::ReadWrite));
        // Position 10 originally holds 73, the letter I, so a fresh read from the disk could not
        // pass for the old bytes.
        other.write(QByteArray(8192, 'z'));
    }
    // Moving the mark outside the page loads nothing by itself; only a read there would replace
    // the page.
    file.SetMark(5000);
    file.SetMark(10); // a seek elsewhere within the page
    char again[4];
    ASSERT_TRUE(file.Read(again, 4));
    EXPECT_EQ(QByteArray(again, 4), QByteArray(first, 4));
    file.SetMark(4200); // outside the page: read from the file
    ASSERT_TRUE(file.Read(again, 1));
    EXPECT_EQ(again[0], 'z');
}

TEST_F(BufferedFile, OffsetsBeyondFourGigabytes)
{
    const QString path = mFolder.filePath(QStringLiteral("sparse"));
    // An offset cut to 32 bits would become 12345 and land near the start of the file.
    const quint64 far = (quint64(1) << 32) + 12345;
    {
        QFile sparse(path);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        if (!sparse.resize(qint64(far + 8)))
            GTEST_SKIP() << "no room for a sparse file here";
    }
    {
        ds_BufferedFile file(path, 4096);
        EXPECT_EQ(file.GetLength(), far + 8);
        file.SetMark(far);
        EXPECT_EQ(file.GetMark(), far);
        ASSERT_TRUE(file.WriteInt(quint32(0xCAFEF00D)));
    }
    // A second object has no page in memory yet, so the value has to come from the disk.
    ds_BufferedFile file(path, 4096);
    file.SetMark(far);
    quint32 value = 0;
    ASSERT_TRUE(file.ReadInt(value));
    EXPECT_EQ(value, 0xCAFEF00Du);
    // The file ends 8 bytes after the offset and 4 have been read, so 4 remain of the 100 asked
    // for.
    EXPECT_EQ(file.Read(quint32(100)).size(), 4);
}

TEST_F(BufferedFile, FileThatCannotBeOpenedRaisesAfterLogging)
{
    ErrorLogCapture failures;
    EXPECT_THROW(ds_BufferedFile(mFolder.filePath(QStringLiteral("missing")), 4096),
                 ds_BufferedFile::OpenFailure);
    EXPECT_THROW(ds_BufferedFile(QUrl(QStringLiteral("http://example.org/x")), 4096),
                 ds_BufferedFile::OpenFailure);
    EXPECT_EQ(countFrom(failures, "ds_BufferedFile.cpp"), 2u);
    // QFile creates a missing file when it is opened for writing, so this makes sure the failed
    // attempt left none behind.
    EXPECT_FALSE(QFile::exists(mFolder.filePath(QStringLiteral("missing"))));
}

TEST_F(BufferedFile, ReadOnlyFileIsReadAndNeverWritten)
{
    // The superuser could open the file for writing despite its permissions, and IsReadOnly would
    // not be true.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const QString path = makeFile(QStringLiteral("locked"), pattern(0, 100));
    QFile::setPermissions(path, QFile::ReadOwner);
    {
        ds_BufferedFile file(path, 4096);
        EXPECT_TRUE(file.IsReadOnly());
        EXPECT_EQ(file.Read(quint32(10)), pattern(0, 10));
        // Writing reports success even here, so a caller who needs the data kept has to ask
        // IsReadOnly first.
        ASSERT_TRUE(file.Write("xx", 2)); // kept in the page, never written back
    }
    EXPECT_EQ(QFile(path).size(), 100);
}

TEST_F(BufferedFile, NativeDocumentsAreRecognisedByTheirFirstKilobyte)
{
    const QByteArray native = R"(<?xml version="1.0" encoding="UTF-8"?><MWDocument modelType="MWSN"/>)";
    // The root must appear early and the declaration must start at the first byte. In the third
    // row the root begins at 21 + 1100 = 1121, beyond the first 1024 bytes, so it is not found;
    // trailing blanks do no harm. The binary row passes its length because a zero byte would
    // otherwise end the text.
    const struct
    {
        QByteArray content;
        bool native;
    } cases[] = {
        {native, true},
        {native + QByteArray(5000, ' '), true},
        {"<?xml version=\"1.0\"?>" + QByteArray(1100, ' ') + "<MWDocument/>", false},
        {" " + native, false},
        {R"(<?xml version="1.0"?><plist/>)", false},
        {QByteArray("\x0D\xF0\x03\x00", 4), false},
        {QByteArray(), false},
    };
    int index = 0;
    for (const auto& c : cases) {
        const QString path = makeFile(QStringLiteral("doc%1").arg(index++), c.content);
        EXPECT_EQ(ds_FileRegistry::Instance().IsDocPureXML(QUrl::fromLocalFile(path)), c.native)
            << c.content.left(40).constData();
    }
    ErrorLogCapture failures;
    // A file that cannot be read answers false like a foreign one; only the log entry tells them
    // apart.
    EXPECT_FALSE(ds_FileRegistry::Instance().IsDocPureXML(
        QUrl::fromLocalFile(mFolder.filePath(QStringLiteral("none")))));
    EXPECT_EQ(countFrom(failures, "ds_FileRegistry.cpp"), 1u);
}
