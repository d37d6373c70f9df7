/*
 * Checks that whole files are read back byte for byte and that digests come out as hex text.
 * Refused input gives an empty holder and one entry in the error log, which an ErrorLogCapture
 * opened just before the refused calls counts.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "ErrorLogCapture.h"
#include "foundation/cf_Data.h"

TEST(cf_Data, ReadsWholeFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The length is passed because the first byte is zero, where a plain C string would end.
    const QByteArray contents("\x00\x01 binary \xFF", 11);
    for (const QByteArray& bytes : {contents, QByteArray()}) {
        // Named by size, "11" and "0", so the two files do not collide.
        const QString path = dir.filePath(QString::number(bytes.size()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const cf_AutoRef<QByteArray> read = cf_Data::GetContentOfFile(QUrl::fromLocalFile(path));
        ASSERT_FALSE(read.isEmpty()) << "an empty file is empty data, not a failure";
        EXPECT_EQ(*read, bytes);
    }

    ErrorLogCapture log;
    EXPECT_TRUE(
        cf_Data::GetContentOfFile(QUrl::fromLocalFile(dir.filePath(QStringLiteral("none")))).isEmpty());
    EXPECT_TRUE(cf_Data::GetContentOfFile(QUrl()).isEmpty());
    EXPECT_TRUE(cf_Data::GetContentOfFile(QUrl(QStringLiteral("https://example.invalid/a"))).isEmpty());
    EXPECT_TRUE(cf_Data::GetContentOfFile(QUrl::fromLocalFile(dir.path())).isEmpty());
    // One report per refusal: a missing file, an empty URL, a web address and a folder.
    EXPECT_EQ(log.count(), 4u);
}

TEST(cf_Data, DigestsAsLowerCaseHex)
{
    const QByteArray abc("abc");
    EXPECT_EQ(*cf_Data::GenerateMD5(abc), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(*cf_Data::GenerateSHA1(abc), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(cf_Data::GenerateSHA1(QByteArray(1000, 'a'))->size(), 40);

    ErrorLogCapture log;
    EXPECT_TRUE(cf_Data::GenerateMD5(QByteArray("")).isEmpty()) << "empty data is an error";
    EXPECT_TRUE(cf_Data::GenerateSHA1(QByteArray()).isEmpty());
    EXPECT_EQ(log.count(), 2u);
}
