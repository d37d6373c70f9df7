// The record stream and the resource container of legacy documents.
#include <gtest/gtest.h>

#include "../../foundation/ErrorLogCapture.h"
#include "../LogLines.h"
#include "../ScratchFolder.h"
#include "LegacyWriter.h"
#include "foundation/SAGlobal.h"
#include "foundation/cf_Failure.h"
#include "foundation/ds_BufferedFile.h"
#include "model/SDapResourceModelData.h"
#include "persistence/legacy/SDapResParser.h"
#include "persistence/legacy/ds_Stream.h"

namespace {

// Takes ints so that values above 127, such as 0xF0, can be listed without a cast; each is
// narrowed to one char.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

// Sixteen bytes fill the record with nothing left over, and most fields hold a different value so
// that a swapped or shifted read shows. For example 0x00, 0x01 must give 256 and not 1, and 0xF0,
// 0xFF must come back as the signed -16.
TEST(LegacyRecordsTest, PlacementReadsLittleEndianFieldByField)
{
    ds_InStream stream(Bytes(
        {0x00, 0x01, 0x80, 0x00, 0x10, 0x00, 0xF0, 0xFF, 0x00, 0x40, 0x00, 0x00, 0x00, 0x10, 0x01, 0x00}));
    Placement placement;
    stream >> placement;
    EXPECT_EQ(placement.length, 256);
    EXPECT_EQ(placement.breadth, 128);
    EXPECT_EQ(placement.pivot, (APoint{16, -16}));
    EXPECT_EQ(placement.baselineAngle, 16384);
    EXPECT_EQ(placement.skew, 0);
    EXPECT_EQ(placement.xStretch, 4096);
    EXPECT_EQ(placement.type, 1);
    EXPECT_EQ(placement.lengthFraction, 0);
    EXPECT_FALSE(stream.Failed());
}

// Three records share one stream, so a reader that takes a byte too many or too few also spoils
// the records after it. Fields are set sparsely, and prHighRecNum, left alone here, must come back
// as 0.
TEST(LegacyRecordsTest, RecordsReadBackWhatTheirWritersWrote)
{
    ds_OutStream out;
    V4MessageSiteFormat message;
    message.textLength = 5;
    message.pointSize = 250;
    message.modifiers = 0x80C;
    message.colors[22] = 7;
    message.monoColors[0] = 9;
    message.alignment = 0x12;
    LabelSpecFormat spec;
    qstrncpy(spec.formatName, "Address 5160", sizeof spec.formatName);
    spec.numberAcross = 3;
    spec.vertPitch = 256;
    SGradientData gradient;
    gradient.style = 2;
    gradient.color2 = {1, 2, 3};
    gradient.centerY = -5;
    out << message << spec << gradient;
    // A round trip alone would accept a layout mistake made the same way by reader and writer. The
    // fixed sizes of 59, 82 and 28 bytes pin the layout itself.
    EXPECT_EQ(out.Size(), 59u + 82u + 28u);

    ds_InStream in(out.Bytes());
    V4MessageSiteFormat messageRead;
    LabelSpecFormat specRead;
    SGradientData gradientRead;
    in >> messageRead >> specRead >> gradientRead;
    EXPECT_EQ(messageRead.textLength, 5);
    EXPECT_EQ(messageRead.modifiers, 0x80C);
    EXPECT_EQ(messageRead.colors[22], 7);
    EXPECT_EQ(messageRead.monoColors[0], 9);
    EXPECT_EQ(messageRead.alignment, 0x12);
    EXPECT_STREQ(specRead.formatName, "Address 5160");
    EXPECT_EQ(specRead.numberAcross, 3);
    EXPECT_EQ(specRead.vertPitch, 256);
    EXPECT_EQ(specRead.prHighRecNum, 0);
    EXPECT_EQ(gradientRead, gradient);
    // Together with the size check above, this shows that the readers consume exactly the 169
    // bytes written.
    EXPECT_TRUE(in.AtEnd());
}

// A short read still assigns its target. Callers therefore never see the old value, but they must
// check the result to tell a real zero from a missing one.
TEST(LegacyRecordsTest, ReadsPastTheEndGiveZerosAndFailTheStream)
{
    ds_InStream stream(Bytes({0x34, 0x12, 0x78}));
    // Preset to all ones so that the missing fourth byte must be cleared: 0x34, 0x12, 0x78 and a
    // zero give 0x00781234.
    uint32_t value = 0xFFFFFFFF;
    EXPECT_FALSE(stream.ReadInt(value));
    EXPECT_EQ(value, 0x781234u); // the bytes there were, zeros after
    // The first read used up all three bytes, so this one finds nothing and must still replace the
    // 7 with 0.
    uint16_t next = 7;
    EXPECT_FALSE(stream.ReadInt(next));
    EXPECT_EQ(next, 0);
    EXPECT_EQ(stream.Remaining(), 0u);
}

// Each case checks the value, the result and the stop position together, since the field that
// follows is read from wherever the digits ended.
TEST(LegacyRecordsTest, DecimalFieldsReadAsAnInputStreamReadsThem)
{
    struct Case
    {
        QByteArray bytes;
        uint16_t value;
        bool ok;
        std::size_t position;
    };
    // Digits end at the first other byte, which stays unread: "007x" gives 7 and stops at 3.
    // Leading blanks are not skipped, so " 1" fails at position 0. "70000" is too large for 16
    // bits, so it fails with 65535 after consuming all five digits, while "-1" succeeds and wraps
    // to 65535.
    const Case cases[] = {
        {"12\x01", 12, true, 2}, {"007x", 7, true, 3},       {" 1", 0, false, 0},
        {"x", 0, false, 0},      {"70000", 65535, false, 5}, {"-1;", 65535, true, 2},
    };
    for (const Case& c : cases) {
        ds_InStream stream(c.bytes);
        // Starts at 99, which no case expects, so a failed read that left the target untouched
        // would be noticed.
        uint16_t value = 99;
        EXPECT_EQ(stream.ReadDecimal(value), c.ok) << c.bytes.constData();
        EXPECT_EQ(value, c.value) << c.bytes.constData();
        EXPECT_EQ(stream.Position(), c.position) << c.bytes.constData();
    }
}

// A length of 40 is kept as read, but the text stays empty and the 80 bytes after the length byte
// are not skipped. The stream then stands at 1, so whatever is read next starts inside the name.
TEST(LegacyRecordsTest, NamesThatDoNotFitTheBufferLeaveTheirBytes)
{
    QByteArray bytes = Bytes({40});
    bytes.append(QByteArray(80, 'a'));
    ds_InStream stream(bytes);
    MWName name;
    name.read(stream);
    EXPECT_EQ(name.Length(), 40);
    EXPECT_TRUE(name.Text().isEmpty());
    EXPECT_EQ(stream.Position(), 1u);
}

// The counted bytes hold the name, a zero, a marker byte, a path length and the path. A path is
// taken only after marker 1, and the stream must end just past the counted bytes whatever the path
// length says.
TEST(LegacyRecordsTest, GraphicNamesCarryTheirLibraryPath)
{
    ErrorLogCapture log;
    struct Case
    {
        QByteArray counted; // the bytes after the length byte
        QByteArray name;
        QByteArray path;
        std::size_t reports;
    };
    // The first path has 0x11, or 17, characters and loses its ".GFX". In the second, the length 8
    // leaves out the blank that pads the count to even. A path of blanks alone gives an empty path
    // and one report, whereas marker 2 or a missing path length gives an empty path without a
    // report.
    const Case cases[] = {
        {QByteArray("Star\0\x01\x11:BASIC SHAPES.GFX", 24), "Star", ":BASIC SHAPES", 0},
        {QByteArray("Rose\0\x01\x08:flowers ", 16), "Rose", ":flowers", 0},
        {QByteArray("Rose\0\x01\x05     ", 12), "Rose", "", 1},
        {QByteArray("Rose\0\x02\x05:abcd", 12), "Rose", "", 0},
        {QByteArray("Leaf\0\x01", 6), "Leaf", "", 0},
        // A path length beyond the counted bytes reads no further than they go.
        {QByteArray("Leaf\0\x01\xF0:tree", 12), "Leaf", ":tree", 0},
    };
    for (const Case& c : cases) {
        // Drops what the previous case logged, so that the report count below belongs to this case
        // alone.
        log.take();
        // The length byte counts pairs of bytes, so 24 counted bytes are stored as 12. The 300
        // trailing bytes exceed the largest path length used, 0xF0 or 240, so an overrun would
        // pick up 'z' characters rather than stop at the end of the stream.
        QByteArray bytes = Bytes({int(c.counted.size() / 2)}) + c.counted + QByteArray(300, 'z');
        ds_InStream stream(bytes);
        MWGraphicName name;
        name.read(stream);
        EXPECT_EQ(name.Name(), c.name);
        EXPECT_EQ(name.LibraryPath(), c.path) << c.counted.toHex().constData();
        EXPECT_EQ(stream.Position(), std::size_t(c.counted.size()) + 1);
        EXPECT_EQ(countFrom(log, "ds_Stream"), c.reports);
    }

    ds_OutStream out;
    MWGraphicName::FromText("Heart", ":basic shapes").write(out);
    ds_InStream in(out.Bytes());
    MWGraphicName read;
    read.read(in);
    EXPECT_EQ(read.Name(), "Heart");
    EXPECT_EQ(read.LibraryPath(), ":basic shapes");
    EXPECT_EQ(out.Size() % 2, 1u); // the length byte and an even count
}

// The two rows differ only in the first byte, so the marker comparison is the sole thing that can
// tell them apart: 0xFF matches and 0xFE does not.
TEST(LegacyRecordsTest, PrintingFlagsRecordCountsOnlyWithItsMarker)
{
    for (const auto& [marker, high] : {std::pair{0xFF, 2}, std::pair{0xFE, 2}}) {
        ds_InStream stream(Bytes({marker, high, 0, 0}));
        DocumentRgbFormat rgb;
        stream >> rgb;
        EXPECT_EQ(rgb.marker == DocumentRgbFormat::kValidMarker, marker == 0xFF);
    }
}

// Runs container images through a real file, because the parser reads from a ds_BufferedFile and
// not from memory.
class ContainerTest : public ScratchFolder
{
protected:
    // Keeps the two ways of failing apart: refused is set by a cf_Failure, while result holds what
    // Parse returned and stays -1 if an exception came first.
    struct Parsed
    {
        int result = -1;
        bool refused = false;
        SDapResParser::Records records;
    };

    // Exceptions from the constructor and from Parse are both caught here. A cf_Failure with
    // another line than kError leaves refused false and result at -1, so it passes neither for a
    // refusal nor for a success.
    Parsed Parse(const QByteArray& bytes, bool data = true, bool tagged = true,
                 const QByteArray* nameOverride = nullptr)
    {
        Parsed parsed;
        ds_BufferedFile file(makeFile(QStringLiteral("container.wsn"), bytes), 512);
        try {
            SDapResParser parser(file);
            parsed.result = parser.Parse(parsed.records, data, tagged, nameOverride);
        } catch (const cf_Failure& failure) {
            parsed.refused = failure.line == SDapResParser::kError;
        }
        return parsed;
    }

    // Builds the six bytes that start a container: magic number, version and entry count. The
    // count is signed so that tests can pass a negative one.
    static QByteArray Header(uint16_t version, int16_t count)
    {
        ds_OutStream out;
        out.WriteInt(uint16_t(3568));
        out.WriteInt(version);
        out.WriteInt(count);
        return out.Bytes();
    }
};

// A bad header is reported by exception, unlike damage further in, which comes back as a return
// value. Versions 3 to 5 with no entries are valid and give an empty record list.
TEST_F(ContainerTest, HeadersOutsideTheKnownVersionsAreRefused)
{
    for (uint16_t version : {0, 1, 2, 6})
        EXPECT_TRUE(Parse(Header(version, 0)).refused) << version;
    EXPECT_TRUE(Parse(Header(4, -1)).refused);
    // The version and count here are acceptable; only the magic number is wrong, 0x0DF1 (3569) in
    // place of 3568.
    EXPECT_TRUE(Parse(QByteArray("\xF1\x0D\x04\x00\x00\x00", 6)).refused);
    for (uint16_t version : {3, 4, 5}) {
        const Parsed parsed = Parse(Header(version, 0));
        EXPECT_FALSE(parsed.refused);
        EXPECT_EQ(parsed.result, 0);
        EXPECT_TRUE(parsed.records.empty());
    }
}

// Covers the name rules, the three number words and the tagged items, including one without data
// between two that have some.
TEST_F(ContainerTest, ResourcesKeepTheirWordsNamesDataAndTaggedItems)
{
    const uint32_t thumbnail = 0x504E4766; // "PNGf"
    const std::vector<legacy::Resource> resources = {
        {"Birthday.wgc",
         "card data",
         {{thumbnail, 128, QByteArray("small")},
          {thumbnail, 256, std::nullopt},
          {thumbnail, 512, QByteArray("large")}},
         11,
         0xBEEF,
         33},
        {"Plain", "x", {}, 1, 2, 3},
        {"Note.txt", "y", {}, 1, 2, 3},
    };
    const Parsed parsed = Parse(legacy::Container(4, resources));
    ASSERT_EQ(parsed.result, 0);
    ASSERT_EQ(parsed.records.size(), 3u);
    const SDapResourceModelData& first = *parsed.records[0];
    EXPECT_EQ(first.GetName(), "Birthday");
    // The numbers differ so that a mix-up shows: 11, 0xBEEF and 33, in the order given above, come
    // back as the first, third and second numbers.
    EXPECT_EQ(first.GetFirstNumber(), 11);
    EXPECT_EQ(first.GetThirdNumber(), 0xBEEFu);
    EXPECT_EQ(first.GetSecondNumber(), 33);
    // The nine characters are padded to ten in the file, since blocks are counted in words, so
    // only the first nine are compared.
    EXPECT_EQ(first.GetDataBytes().left(9), "card data");
    EXPECT_EQ(first.GetTaggedData().Size(thumbnail, 128), 5u);
    EXPECT_EQ(first.GetTaggedData().Size(thumbnail, 512), 5u);
    // An item without bytes is stored with size -1 and gives no handle. That the 512 item after it
    // is found shows the reader did not skip data for it.
    EXPECT_FALSE(first.GetTaggedData().DataHandle(thumbnail, 256));
    EXPECT_EQ(parsed.records[1]->GetName(), "Plain"); // four characters or fewer: no extension
    EXPECT_EQ(parsed.records[2]->GetName(), "Note.txt");

    // With a name override, only one record comes back although the container holds three, and it
    // bears the given name instead of its stored one.
    const QByteArray name = "Template";
    const Parsed overridden = Parse(legacy::Container(4, resources), true, true, &name);
    ASSERT_EQ(overridden.records.size(), 1u);
    EXPECT_EQ(overridden.records[0]->GetName(), "Template");
}

// The writer leaves out the tagged item and the four-byte tagged offset below version 4. A parser
// that still expected the offset would misread the name "Sign.wsn" that follows.
TEST_F(ContainerTest, VersionThreeEntriesHaveNoTaggedData)
{
    const Parsed parsed = Parse(legacy::Container(3, {{"Sign.wsn", "abcd", {{1, 2, QByteArray("zz")}}}}));
    ASSERT_EQ(parsed.records.size(), 1u);
    EXPECT_EQ(parsed.records[0]->GetName(), "Sign");
    EXPECT_EQ(parsed.records[0]->GetTaggedData().TotalSize(), 0u);
}

// The limit is 32766 words, or 65532 bytes; one word more is an error. The container is built by
// hand, with the full data present for both counts, so the second case fails on its count and not
// on a short file.
TEST_F(ContainerTest, DataBlocksUpToTheLargestWordCount)
{
    for (const auto& [words, ok] : {std::pair{32766, true}, std::pair{32767, false}}) {
        ds_OutStream out;
        out.Write(Header(4, 1));
        // Header of 6, fixed entry part of 16 and the two-byte name "ab" put the data block at
        // offset 24.
        out.WriteInt(uint32_t(6 + 16 + 2)); // data right after the directory
        out.WriteInt(uint16_t(1));
        out.WriteInt(uint16_t(2));
        out.WriteInt(uint16_t(3));
        out.WriteInt(uint32_t(0));
        out.Put(0);
        out.Put(1);
        out.Write("ab");
        out.WriteInt(uint16_t(words));
        out.Write(QByteArray(words * 2, 'd'));
        const Parsed parsed = Parse(out.Bytes());
        EXPECT_EQ(parsed.result, ok ? 0 : SDapResParser::kError) << words;
        if (ok) {
            ASSERT_EQ(parsed.records.size(), 1u);
            EXPECT_EQ(GlobalSize(parsed.records[0]->GetData()->mHandle), 65532u);
        }
    }
}

TEST_F(ContainerTest, CountsAndSizesNeverReachPastTheFile)
{
    ErrorLogCapture log;
    // A directory that claims more entries than the file holds ends where the file does.
    QByteArray claimed = legacy::Container(4, {{"One.wsn", "data", {}}});
    // Raises the entry count from 1 to 0x7FFF. After the first entry only the six bytes of its
    // data block remain, too few for the 16 fixed bytes of another entry, so parsing ends there
    // with one record and no error.
    claimed[4] = char(0xFF);
    claimed[5] = char(0x7F);
    const Parsed many = Parse(claimed);
    EXPECT_EQ(many.result, 0);
    EXPECT_EQ(many.records.size(), 1u);

    // A data block longer than the rest of the file.
    QByteArray block = legacy::Container(3, {{"One.wsn", "data", {}}});
    // Turns the word count from 2 into 255, which asks for 510 bytes where 4 follow.
    block[6 + 12 + 8] = char(0xFF); // the word count of the block after the directory
    EXPECT_EQ(Parse(block).result, SDapResParser::kError);

    // Tagged items of a negative size other than -1, of a size beyond the file, or counted beyond it.
    for (const QByteArray& items : {QByteArray("\x01\x00\x00\x00"
                                               "TAGS"
                                               "\x01\x00\x00\x00"
                                               "\xFE\xFF\xFF\xFF",
                                               16),
                                    QByteArray("\x01\x00\x00\x00"
                                               "TAGS"
                                               "\x01\x00\x00\x00"
                                               "\xFF\xFF\xFF\x7F",
                                               16),
                                    QByteArray("\xFF\xFF\xFF\xFF"
                                               "TAGS"
                                               "\x01\x00\x00\x00"
                                               "\x00\x00\x00\x00",
                                               16)}) {
        QByteArray bytes = legacy::Container(4, {{"One.wsn", "data", {{1, 1, QByteArray("x")}}}});
        // The item takes 13 bytes: tag, parameter and size of four each, and the single data byte.
        // Its removal leaves the four-byte item count at the end of the file.
        bytes.chop(13); // the item written; the block then holds the damaged one
        bytes.append(items.mid(4));
        // The last 16 bytes are now the old count and the new 12-byte item, so the count starts 16
        // from the end.
        bytes.replace(bytes.size() - 16, 4, items.left(4));
        const Parsed parsed = Parse(bytes);
        EXPECT_EQ(parsed.result, SDapResParser::kError);
        // The entry's name and data block are intact, yet damaged tagged items must keep it out of
        // the records too.
        EXPECT_TRUE(parsed.records.empty());
    }
}

} // namespace
