/*
 * Pins the stored byte layout of two fixed-size records, 132 bytes for a site and 2064 for a
 * graphic. Values are read straight out of the serialised bytes at literal offsets, so a mistake
 * shared by writer and reader cannot hide as it could in a round trip. Reading back is tested as
 * well, with the lengths that must be refused and the slots whose content is dropped. The last
 * tests cover texts too long for their slots and the way a name and a file reference share one
 * slot.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "model/GraphicStruct.h"
#include "model/SiteStruct.h"

namespace {

// The cast to uint8_t comes before the bytes are joined because char may be signed: 0xFE would
// otherwise widen to a negative number and its sign bits would spoil the high byte. Bytes 01 12
// give 0x1201.
uint16_t Word(const QByteArray& bytes, int offset)
{
    return uint16_t(uint8_t(bytes[offset]) | uint8_t(bytes[offset + 1]) << 8);
}

// The low word comes first, so 0D 0C 0B 7A reads as 0x7A0B0C0D. Widening before the shift keeps
// the top bit out of a signed int.
uint32_t Long(const QByteArray& bytes, int offset)
{
    return uint32_t(Word(bytes, offset)) | uint32_t(Word(bytes, offset + 2)) << 16;
}

// Neighbouring fields mostly get different values, so a swapped or shifted field shows. The two
// slot fields are set to non-zero values precisely because they must not turn up in the stored
// bytes.
SiteStruct SampleSite()
{
    SiteStruct record = SiteStruct::Zeroed();
    record.flags = 0x1201;
    record.internalStatus = 0x8010;
    record.doLevel = 0xFFFC;
    record.reserved = -2;
    record.placement.length = 0x1234;
    record.placement.breadth = 0x0567;
    record.placement.pivot = APoint{-300, 400};
    record.placement.baselineAngle = 0x4000;
    record.placement.skew = 0x0100;
    record.placement.xStretch = -4096;
    record.placement.type = 2;
    record.placement.lengthFraction = 7;
    record.modifiers = 0x800C;
    record.effectId = 4800;
    record.shapeId = 9;
    record.alignment = 0x54;
    record.bounds = Rect{-1, -2, 300, 400};
    record.crop = Unrectangle{0x4000, 0x1000, 0x2000, 0x3000};
    record.currentSurface = 0x7FFF;
    record.croppedImageSlot = 0xDEADBEEF;
    for (int i = 0; i < SiteStruct::kSurfaceCount; ++i) {
        // The two colour runs start at 1 and 100, so an entry from one cannot be mistaken for one
        // from the other.
        record.colors[std::size_t(i)] = uint8_t(i + 1);
        record.monoColors[std::size_t(i)] = uint8_t(100 + i);
    }
    record.isCropped = 1;
    record.gradientData = {2, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 3, -45, 25, 75};
    record.clippingPathSlot = 0xCAFEF00D;
    return record;
}

} // namespace

TEST(SiteStructRecord, StoredFieldsSitAtTheirOffsetsLittleEndian)
{
    const QByteArray bytes = SampleSite().Serialised();
    // An ASSERT, because the checks below index up to the last byte and must not run on a shorter
    // array.
    ASSERT_EQ(bytes.size(), 132);
    EXPECT_EQ(Word(bytes, 0), 0x1201);
    EXPECT_EQ(Word(bytes, 2), 0x8010);
    EXPECT_EQ(Word(bytes, 4), 0xFFFC);
    // The value -2 takes a single byte, 0xFE, and the byte after it is written as zero.
    EXPECT_EQ(uint8_t(bytes[6]), 0xFE);
    EXPECT_EQ(bytes[7], 0);
    EXPECT_EQ(Word(bytes, 8), 0x1234);
    EXPECT_EQ(Word(bytes, 12), uint16_t(-300));
    EXPECT_EQ(Word(bytes, 20), uint16_t(-4096));
    EXPECT_EQ(bytes[22], 2);
    EXPECT_EQ(Word(bytes, 24), 0x800C);
    EXPECT_EQ(Word(bytes, 26), 4800);
    EXPECT_EQ(bytes[28], 9);
    EXPECT_EQ(bytes[29], 0x54);
    EXPECT_EQ(Word(bytes, 30), uint16_t(-1));
    EXPECT_EQ(Word(bytes, 36), 400);
    EXPECT_EQ(Word(bytes, 38), 0x4000);
    EXPECT_EQ(Word(bytes, 44), 0x3000);
    EXPECT_EQ(Word(bytes, 46), 0x7FFF);
    EXPECT_EQ(Long(bytes, 48), 0u) << "a runtime reference is never stored";
    // The first and last entry of each run are checked: 23 colours from byte 52 to 74 with values
    // 1 to 23, then 23 more from 75 to 97 with values 100 to 122.
    EXPECT_EQ(bytes[52], 1);
    EXPECT_EQ(bytes[74], 23);
    EXPECT_EQ(bytes[75], 100);
    EXPECT_EQ(bytes[97], 122);
    EXPECT_EQ(bytes[98], 1);
    EXPECT_EQ(bytes[99], 0);
    EXPECT_EQ(Word(bytes, 100), 2);
    // Three triples of words start here, six bytes each, at 102, 108 and 114, so the word at 114
    // is the 7 that opens the third.
    EXPECT_EQ(Word(bytes, 102), 1);
    EXPECT_EQ(Word(bytes, 114), 7);
    EXPECT_EQ(Word(bytes, 120), 3);
    EXPECT_EQ(Word(bytes, 122), uint16_t(-45));
    EXPECT_EQ(Word(bytes, 126), 75);
    EXPECT_EQ(Long(bytes, 128), 0u);
}

TEST(SiteStructRecord, ReadsBackEverythingButTheReferenceSlotsAndRefusesOtherLengths)
{
    SiteStruct expected = SampleSite();
    QByteArray bytes = expected.Serialised();
    // Whatever a stored slot holds, a reader keeps no reference.
    bytes[48] = 0x11;
    bytes[131] = 0x22;
    // Byte 7 is the unused one beside the reserved byte. Garbage in it must neither refuse the
    // record nor change any field.
    bytes[7] = 0x33;
    const std::optional<SiteStruct> read = SiteStruct::Deserialise(bytes);
    ASSERT_TRUE(read);
    // The sample holds non-zero slots, so they are cleared here to match what a reader gives back.
    expected.croppedImageSlot = 0;
    expected.clippingPathSlot = 0;
    EXPECT_EQ(*read, expected);

    for (int size : {0, 131, 133})
        EXPECT_FALSE(SiteStruct::Deserialise(QByteArray(size, '\0'))) << size;
}

TEST(GraphicStructRecord, StoredFieldsSitAtTheirOffsetsAroundThePaddingBytes)
{
    GraphicStruct record;
    ASSERT_EQ(record.SetNames("Rose", "Cards"), GraphicStruct::NamesFit::kWhole);
    record.category = 245;
    record.polyColorBits = 0x8123;
    record.monoColorBits = 0x4001;
    record.orientFlag = 1;
    record.refType = 0x0302;
    record.userGraphicFlag = 1;
    GraphicStruct::SetText(record.originalPath, "/a/b.png");
    GraphicStruct::SetText(record.siteUUID, "0F1E");
    record.graphicCrc = 0x7A0B0C0D;
    GraphicStruct::SetText(record.resourcePath, "res");

    const QByteArray bytes = record.Serialised();
    ASSERT_EQ(bytes.size(), 2064);
    // The name and the file reference lie back to back in the first 512 bytes, each ended by a
    // zero byte.
    EXPECT_EQ(bytes.left(11), QByteArray("Rose\0Cards\0", 11));
    EXPECT_EQ(Word(bytes, 512), 245);
    EXPECT_EQ(Word(bytes, 514), 0x8123);
    EXPECT_EQ(Word(bytes, 516), 0x4001);
    EXPECT_EQ(bytes[518], 1);
    EXPECT_EQ(bytes[519], 0);
    EXPECT_EQ(Word(bytes, 520), 0x0302);
    EXPECT_EQ(bytes[522], 1);
    // The text slots are 512 bytes each: 523 + 512 gives 1035 for the next one, and 1035 + 512
    // gives 1547. The byte there is padding that brings the checksum to 1548, a multiple of four,
    // and 1552 + 512 is the full 2064.
    EXPECT_EQ(bytes.mid(523, 9), QByteArray("/a/b.png\0", 9));
    EXPECT_EQ(bytes.mid(1035, 5), QByteArray("0F1E\0", 5));
    EXPECT_EQ(bytes[1547], 0);
    EXPECT_EQ(Long(bytes, 1548), 0x7A0B0C0Du);
    EXPECT_EQ(bytes.mid(1552, 4), QByteArray("res\0", 4));

    const std::optional<GraphicStruct> read = GraphicStruct::Deserialise(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, record);
    for (int size : {2063, 2065})
        EXPECT_FALSE(GraphicStruct::Deserialise(QByteArray(size, '\0'))) << size;
}

TEST(GraphicStructRecord, UnterminatedStoredTextsAreCutInsideTheirSlots)
{
    // With no zero byte anywhere, a reader that trusted the stored terminators would run from one
    // slot into the next.
    QByteArray bytes(2064, 'x');
    const std::optional<GraphicStruct> read = GraphicStruct::Deserialise(bytes);
    ASSERT_TRUE(read);
    // The name is cut at 511 bytes, which uses up the shared slot, so the file reference comes
    // back empty.
    EXPECT_EQ(read->GraphicName(), QByteArray(511, 'x'));
    EXPECT_EQ(read->GraphicFile(), QByteArray());
    for (const GraphicStruct::TextField* field : {&read->originalPath, &read->siteUUID, &read->resourcePath})
        EXPECT_EQ(GraphicStruct::Text(*field).size(), 511);
}

TEST(GraphicStructRecord, TextsAreCutOnCharacterBoundariesAndNamePairsMustFit)
{
    GraphicStruct record;
    const QByteArray accented = QString(300, QChar(0xE9)).toUtf8(); // 600 bytes of two-byte characters
    GraphicStruct::SetText(record.siteUUID, accented);
    const QByteArray stored = GraphicStruct::Text(record.siteUUID);
    // A slot holds 511 bytes of text. The 511th would be the first half of a two-byte letter, so
    // the cut falls back to 510 bytes, or 255 whole letters.
    EXPECT_EQ(stored.size(), 510);
    EXPECT_EQ(QString::fromUtf8(stored), QString(255, QChar(0xE9)));
}

// The file reference names the picture: it is kept whenever it fits, and only the display name gives way.
TEST(GraphicStructRecord, NamesGiveWayToTheFileReference)
{
    using Fit = GraphicStruct::NamesFit;
    const QByteArray accented = QString(300, QChar(0xE9)).toUtf8();
    // Both texts and their two terminators may take 511 bytes: 300 + 209 + 2 just fits, while a
    // file of 210 leaves 299 for the name. A two-byte letter cannot be split, so the accented name
    // stops at 298. With "roses.eps" the room is 511 - 9 - 2 = 500, and a file of 509 leaves none.
    const struct
    {
        const char* what;
        QByteArray name;
        QByteArray file;
        Fit fit;
        QByteArray storedName;
    } cases[] = {
        {"511 with terminators", QByteArray(300, 'n'), QByteArray(209, 'f'), Fit::kWhole,
         QByteArray(300, 'n')},
        {"one byte over", QByteArray(300, 'n'), QByteArray(210, 'f'), Fit::kNameShortened,
         QByteArray(299, 'n')},
        {"name alone too long", QByteArray(600, 'n'), "roses.eps", Fit::kNameShortened, QByteArray(500, 'n')},
        {"cut between characters", accented, QByteArray(210, 'f'), Fit::kNameShortened, accented.first(298)},
        {"terminator in the name", QByteArray("Rose\0Red", 8), "roses.eps", Fit::kNameShortened, "Rose"},
        {"file leaves no room", "Rose", QByteArray(509, 'f'), Fit::kNameShortened, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GraphicStruct record;
        EXPECT_EQ(record.SetNames(c.name, c.file), c.fit);
        EXPECT_EQ(record.GraphicName(), c.storedName);
        EXPECT_EQ(record.GraphicFile(), c.file);
    }

    // A file reference that cannot be stored whole leaves the record as it was.
    GraphicStruct record;
    ASSERT_EQ(record.SetNames("Rose", "roses.eps"), Fit::kWhole);
    // A file of 510 bytes needs 512 with both terminators, too many even beside an empty name. A
    // zero byte inside the reference would end it early when read back. In both cases the new name
    // must not be stored either, although it would fit.
    for (const QByteArray& file : {QByteArray(510, 'f'), QByteArray("a\0b.eps", 7)}) {
        EXPECT_EQ(record.SetNames("Tulip", file), Fit::kRefused);
        EXPECT_EQ(record.GraphicName(), "Rose");
        EXPECT_EQ(record.GraphicFile(), "roses.eps");
    }
}
