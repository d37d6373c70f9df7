#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QVariantMap>

#include "foundation/ErrorLogCapture.h"
#include "merge/mrg_DelimitedTextReader.h"
#include "merge/mrg_MergeRecords.h"
#include "merge/mrg_SourceLimits.h"
#include "merge/mrg_TextDecoding.h"
#include "support/TestSupport.h"

namespace {

using Record = QMap<QString, QString>;

QList<Record> records(const QVariantList& list)
{
    QList<Record> result;
    for (const QVariant& entry : list) {
        Record record;
        const QVariantMap map = entry.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            record.insert(it.key(), it.value().toString());
        result.append(record);
    }
    return result;
}

mrg_MergeRecords::Result merge(const QString& text, bool header)
{
    const mrg_DelimitedTextReader::Result parsed = mrg_DelimitedTextReader::parseText(text);
    if (!parsed.ok()) {
        mrg_MergeRecords::Result failed;
        failed.error = parsed.error;
        return failed;
    }
    return mrg_MergeRecords::fromRows(parsed.rows, parsed.maxFieldCount, header);
}

struct Case
{
    const char* name;
    const char* text;
    bool header;
    QStringList fields; // empty: the file merges nothing and says why
    QList<Record> records;
};

const Case kCases[] = {
    {"worked example, numbered fields",
     "Name, City\nAnn , Paris\n\nBob,\n",
     false,
     {"Field0", "Field1"},
     {{{"Field0", "Name"}, {"Field1", "City"}},
      {{"Field0", "Ann"}, {"Field1", "Paris"}},
      {{"Field0", "Bob"}}}},
    {"worked example, named fields",
     "Name, City\nAnn , Paris\n\nBob,\n",
     true,
     {"Name", "City"},
     {{{"Name", "Ann"}, {"City", "Paris"}}, {{"Name", "Bob"}}}},
    {"commas and tabs in the first line split at commas",
     "a,b\tc\nx,y\tz",
     false,
     {"Field0", "Field1"},
     {{{"Field0", "a"}, {"Field1", "b\tc"}}, {{"Field0", "x"}, {"Field1", "y\tz"}}}},
    {"a tab file with a comma in its first line reads as commas",
     "Name\tCity, State\nAnn\tParis, TX",
     true,
     {"Name\tCity", "State"},
     {{{"Name\tCity", "Ann\tParis"}, {"State", "TX"}}}},
    {"tabs", "Name\tCity\nAnn\tParis\n", true, {"Name", "City"}, {{{"Name", "Ann"}, {"City", "Paris"}}}},
    {"semicolons", "Name;City\nAnn;Paris\n", true, {"Name", "City"}, {{{"Name", "Ann"}, {"City", "Paris"}}}},
    {"a quoted comma stays in its field",
     "Name,City\n\"Smith, John\", \"Paris \"\n",
     true,
     {"Name", "City"},
     {{{"Name", "Smith, John"}, {"City", "Paris "}}}},
    {"doubled quotes and a line break inside quotes",
     "Name,Note\nAnn,\"said \"\"hi\"\"\nthen left\"\nBob,x",
     true,
     {"Name", "Note"},
     {{{"Name", "Ann"}, {"Note", "said \"hi\"\nthen left"}}, {{"Name", "Bob"}, {"Note", "x"}}}},
    {"a quote inside an unquoted field is a character",
     "Name\n5\" disc\n",
     true,
     {"Name"},
     {{{"Name", "5\" disc"}}}},
    {"an empty header column keeps the others in place",
     "Name,,City\nBob,x,Paris\n",
     true,
     {"Name", "City"},
     {{{"Name", "Bob"}, {"City", "Paris"}}}},
    {"a repeated header name keeps its first column",
     "Name,Name\nAnn,Bob\n",
     true,
     {"Name"},
     {{{"Name", "Ann"}}}},
    {"a short row leaves the later fields out",
     "Name,City\nAnn\n",
     true,
     {"Name", "City"},
     {{{"Name", "Ann"}}}},
    {"three columns without a header",
     "a,b,c\n",
     false,
     {"Field0", "Field1", "Field2"},
     {{{"Field0", "a"}, {"Field1", "b"}, {"Field2", "c"}}}},
    {"CRLF line ends",
     "Name,City\r\nAnn,Paris\r\n",
     true,
     {"Name", "City"},
     {{{"Name", "Ann"}, {"City", "Paris"}}}},
    {"Unicode names and values",
     "Imi\xC4\x99,\xE5\x9F\x8E\xE5\xB8\x82\n\xC5\x81ukasz,\xE6\x9D\xB1\xE4\xBA\xAC\n",
     true,
     {"Imi\xC4\x99", "\xE5\x9F\x8E\xE5\xB8\x82"},
     {{{"Imi\xC4\x99", "\xC5\x81ukasz"}, {"\xE5\x9F\x8E\xE5\xB8\x82", "\xE6\x9D\xB1\xE4\xBA\xAC"}}}},
    {"a row longer than the header", "Name,City\nAnn,Paris,extra\n", true, {}, {}},
    {"trailing empty pieces do not make a row long",
     "Name,City\nAnn,Paris,,\n",
     true,
     {"Name", "City"},
     {{{"Name", "Ann"}, {"City", "Paris"}}}},
    {"only empty lines", "\n\n\n", false, {}, {}},
    {"an empty file", "", false, {}, {}},
    {"a header and no rows", "Name,City\n", true, {}, {}},
    {"a quote never closed", "Name\n\"Ann\nBob\n", true, {}, {}},
};

} // namespace

TEST(mrg_DelimitedTextReader, RowsBecomeFieldsAndRecords)
{
    ErrorLogCapture log;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const mrg_MergeRecords::Result result = merge(QString::fromUtf8(c.text), c.header);
        if (c.fields.isEmpty()) {
            EXPECT_FALSE(result.ok());
            EXPECT_TRUE(result.fields.isEmpty());
            EXPECT_TRUE(result.records.isEmpty());
            continue;
        }
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.fields, c.fields);
        EXPECT_EQ(records(result.records), c.records);
    }
}

TEST(mrg_DelimitedTextReader, CountsPiecesPerLine)
{
    const mrg_DelimitedTextReader::Result parsed =
        mrg_DelimitedTextReader::parseText("Name, City\nAnn , Paris\n\nBob,\n");
    ASSERT_EQ(parsed.rows.size(), 5);
    EXPECT_EQ(parsed.rows.at(1), (QStringList{"Ann", "Paris"}));
    EXPECT_EQ(parsed.maxFieldCount, 2);
    EXPECT_EQ(parsed.minFieldCount, 1);
}

TEST(mrg_DelimitedTextReader, DetectsTheEncoding)
{
    const QString expected = QString::fromUtf8("Name,City\nM\xC3\xBCller,K\xC3\xB6ln \xE2\x82\xAC\n");
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder utf32(QStringConverter::Utf32BE, QStringConverter::Flag::WriteBom);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", expected.toUtf8()},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + expected.toUtf8()},
        {"UTF-16 with its mark", utf16.encode(expected)},
        {"UTF-32 with its mark", utf32.encode(expected)},
        {"Windows-1252", QByteArray("Name,City\nM\xFCller,K\xF6ln \x80\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        ASSERT_TRUE(mrg_TextDecoding::decode(c.bytes, &text));
        EXPECT_EQ(text, expected);
    }
}

TEST(mrg_DelimitedTextReader, FilesThatAreNotTextOrCannotBeReadMergeNothing)
{
    ErrorLogCapture log;
    QTemporaryDir dir;
    const QString binary = dir.filePath("picture.csv");
    QFile file(binary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    file.close();

    // Neither the pipe nor the endless device is read: nothing blocks, nothing runs out of memory.
    const QString pipe = dir.filePath("pipe.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString paths[] = {binary, dir.filePath("missing.csv"), QString(), pipe,
                             QStringLiteral("/dev/zero")};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const mrg_MergeRecords::Result result = mrg_MergeRecords::fromTextFile(path, false);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.fields.isEmpty());
        EXPECT_TRUE(result.records.isEmpty());
    }
    EXPECT_EQ(log.take(), 5u);
}

// Past each limit the rest is left out and said so; what came before is kept.
TEST(mrg_DelimitedTextReader, LimitsCutTheRestAndSaySo)
{
    const struct
    {
        const char* name;
        QString text;
        qsizetype rows;
        qsizetype firstRowFields;
        qsizetype firstFieldLength;
        const char* cut;
    } cases[] = {
        {"rows", QStringLiteral("Ann,Paris\n").repeated(mrg_SourceLimits::kMaxRecords + 3),
         mrg_SourceLimits::kMaxRecords, 2, 3, "Only the first 100000 rows"},
        {"values of a row", QStringLiteral("x,").repeated(mrg_SourceLimits::kMaxFields + 5) + "\nBob", 2,
         mrg_SourceLimits::kMaxFields, 1, "more than 1000 values"},
        {"line length", QString(mrg_SourceLimits::kMaxLineLength + 10, u'x') + ",y\nBob,Rome", 2, 1,
         mrg_SourceLimits::kMaxLineLength, "Row 1 is longer than"},
        {"within every limit", QStringLiteral("Ann,Paris\nBob,Rome"), 2, 2, 3, nullptr},
        {"rows at the limit", QStringLiteral("Ann,Paris\n").repeated(mrg_SourceLimits::kMaxRecords),
         mrg_SourceLimits::kMaxRecords, 2, 3, nullptr},
        {"line at the limit", QString(mrg_SourceLimits::kMaxLineLength - 2, u'x') + ",y\r\nBob,Rome", 2, 2,
         mrg_SourceLimits::kMaxLineLength - 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const mrg_DelimitedTextReader::Result result = mrg_DelimitedTextReader::parseText(c.text);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.rows.size(), c.rows);
        ASSERT_FALSE(result.rows.isEmpty());
        EXPECT_EQ(result.rows.first().size(), c.firstRowFields);
        EXPECT_EQ(result.rows.first().first().size(), c.firstFieldLength);
        if (!c.cut) {
            EXPECT_TRUE(result.cuts.isEmpty());
            continue;
        }
        ASSERT_EQ(result.cuts.size(), 1) << result.cuts.join(u'\n').toStdString();
        EXPECT_TRUE(result.cuts.first().contains(QLatin1String(c.cut))) << result.cuts.first().toStdString();
    }
}

// A file read only in part ends at its last whole line, in each encoding a byte-order mark names.
TEST(mrg_DelimitedTextReader, PartsOfFilesEndAtTheirLastWholeLine)
{
    const auto utf16 = [](const QString& text, bool little) {
        QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(text));
    };
    const struct
    {
        const char* name;
        QByteArray part;
        QString text;
    } cases[] = {
        {"UTF-8", "Ann,Paris\nBob,Ro", QStringLiteral("Ann,Paris\n")},
        {"UTF-16 little-endian", utf16(QStringLiteral("Ann\nBo\u0a00b"), true).chopped(2),
         QStringLiteral("Ann\n")},
        {"UTF-16 big-endian", utf16(QStringLiteral("Ann\nBob"), false).chopped(1), QStringLiteral("Ann\n")},
        {"no line feed", "Ann,Pa", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        const QByteArray lines = mrg_TextDecoding::wholeLines(c.part);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty());
            continue;
        }
        ASSERT_TRUE(mrg_TextDecoding::decode(lines, &text));
        EXPECT_EQ(text, c.text);
    }
}

TEST(mrg_DelimitedTextReader, ReadsAWindows1252FileWithSemicolonsAndQuotes)
{
    const mrg_MergeRecords::Result result =
        mrg_MergeRecords::fromTextFile(pwtest::fixturePath("merge/windows-1252.csv"), true);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.fields, (QStringList{"Name", "City", "Note"}));
    EXPECT_EQ(records(result.records), (QList<Record>{{{"Name", QString::fromUtf8("M\xC3\xBCller")},
                                                       {"City", QString::fromUtf8("K\xC3\xB6ln")},
                                                       {"Note", QString::fromUtf8("\xE2\x82\xAC 5")}}}));
}

TEST(mrg_DelimitedTextReader, ComposesRecordsByPosition)
{
    const QList<QStringList> rows = {{"Ann", "", "Paris", "extra"}, {"", ""}, {"Bob"}};
    EXPECT_EQ(
        records(mrg_MergeRecords::composeRecordsIntoDictionaryRecords(rows, {"Name", "Street", "City"})),
        (QList<Record>{{{"Name", "Ann"}, {"City", "Paris"}}, {{"Name", "Bob"}}}));
    EXPECT_TRUE(mrg_MergeRecords::composeRecordsIntoDictionaryRecords(rows, {}).isEmpty());
    // Columns in any order, past the end of a row or negative.
    EXPECT_EQ(
        records(mrg_MergeRecords::composeRecords(rows, {{7, "Far"}, {2, "City"}, {-1, "None"}, {0, "Name"}})),
        (QList<Record>{{{"Name", "Ann"}, {"City", "Paris"}}, {{"Name", "Bob"}}}));
}
