/*
 * Checks the masked CRC-32 of file contents against fixed values, for short, empty and longer
 * files and for a name outside Latin-1. Each case is first written to a temporary folder and then
 * read back by path.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ErrorLogCapture.h"
#include "foundation/cf_crc2CPP.h"

namespace {

// Returns a null path if the file cannot be opened or is written short, which the caller must
// check. The file closes on return, so its contents are flushed before anyone reads the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& contents)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return {};
    return path;
}

} // namespace

TEST(cf_crc2CPP, MaskedCrcOfFileContents)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray pattern;
    // The period of 251 does not divide a power of two, so blocks of such a size differ from one
    // another and a skipped or repeated one changes the sum.
    for (int i = 0; i < 10000; ++i) // more than one read chunk
        pattern.append(char(i % 251));
    struct Case
    {
        const char* name;
        QByteArray contents;
        int crc;
    };
    const Case cases[] = {
        {"check.txt", "123456789", 0x4BF43926}, // check value 0xCBF43926, top bit cleared
        {"fox.txt", "The quick brown fox jumps over the lazy dog", 0x414FA339},
        {"empty.bin", "", 0},
        {"pattern.bin", pattern, 0x25BB3071},
        {"donn\u00E9es-\u56FE.bin", "123456789", 0x4BF43926}, // a name beyond Mac Roman is still reachable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir, QString::fromUtf8(c.name), c.contents);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(cf_crc2CPP::computeCrc2WithCopy(path), c.crc);
    }
}

TEST(cf_crc2CPP, UnreadableFileGivesZeroAndIsReported)
{
    ErrorLogCapture log;
    QTemporaryDir dir;
    // Zero is also the result for an empty file, so the report is what tells a failure from a real
    // sum.
    EXPECT_EQ(cf_crc2CPP::computeCrc2WithCopy(dir.filePath(QStringLiteral("missing"))), 0);
    EXPECT_EQ(cf_crc2CPP::computeCrc2WithCopy(QString()), 0);
    EXPECT_EQ(log.count(), 2u);
}
