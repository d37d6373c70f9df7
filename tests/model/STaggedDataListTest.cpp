/*
 * Checks a list that files memory blobs under a tag and a signed id, filled either one by one or
 * from a little-endian tagged block. Small helpers turn codes into tags, bytes into handles and
 * handles back into bytes, while Block assembles parser input, including input with false counts
 * and sizes. The tests go from lookup and replacement through shared ownership of a blob to blocks
 * that parse and blocks that are refused. Captured log reports tell a quiet success from a
 * refusal, which must report exactly once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include <QByteArray>
#include <QtEndian>

#include "foundation/ErrorLogCapture.h"
#include "model/STaggedDataList.h"

namespace {

// A code that does not convert marks the test as failed, but the test goes on with whatever result
// holds, which starts at 0.
OSType tag(const char* code)
{
    OSType result = 0;
    EXPECT_TRUE(cf_String::GetOSTypeFromCFString(QString::fromLatin1(code), result)) << code;
    return result;
}

// Callers here pass the new handle straight to Set and do not free it themselves. An empty array
// gives a handle of size zero, which the list must still treat as a present entry.
HGLOBAL newBlob(const QByteArray& bytes)
{
    HGLOBAL handle = GlobalAlloc(0, static_cast<std::size_t>(bytes.size()));
    if (!bytes.isEmpty())
        std::memcpy(*handle, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return handle;
}

// Null and zero-sized handles both come back as an empty array, so a test that must tell an absent
// entry from an empty one also has to look at the handle.
QByteArray bytesOf(HGLOBAL handle)
{
    if (!handle || GlobalSize(handle) == 0)
        return {};
    return QByteArray(*handle, static_cast<qsizetype>(GlobalSize(handle)));
}

// A tagged-data block built byte by byte, held in a buffer of exactly its size so that any read
// past its end shows under the address sanitizer.
class Block
{
public:
    Block& count(quint32 value) { return put(value); }
    // The size is written as given and is not taken from bytes, so a case can declare 9 bytes and
    // supply one. A size of -1 goes out as 0xFFFFFFFF.
    Block& item(OSType itemTag, quint32 parameter, qint32 size, const QByteArray& bytes = {})
    {
        put(itemTag).put(parameter).put(static_cast<quint32>(size));
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Block& raw(const QByteArray& bytes)
    {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The view points into mBytes, so it is good only while the block lives and nothing more is
    // appended. A temporary block lasts until the end of the full expression that uses it.
    QByteArrayView view() const
    {
        return QByteArrayView(mBytes.data(), static_cast<qsizetype>(mBytes.size()));
    }

private:
    // Writes four bytes, low byte first, whatever the host order: 5 becomes 05 00 00 00. Three
    // calls make the 12-byte header of an item.
    Block& put(quint32 value)
    {
        char le[4];
        qToLittleEndian(value, le);
        mBytes.insert(mBytes.end(), le, le + 4);
        return *this;
    }
    std::vector<char> mBytes;
};

} // namespace

TEST(STaggedDataList, PairsAreFoundExactlyAndSetReplacesInPlace)
{
    ErrorLogCapture log;
    STaggedDataList list;
    EXPECT_EQ(list.TotalSize(), 0u);

    // Each tag appears with two ids and each id with two tags, so a lookup that compared only one
    // half of the pair would return the wrong blob.
    list.Set(tag("THMB"), 1, newBlob("thumb one"));
    list.Set(tag("THMB"), 2, newBlob("two"));
    list.Set(tag("PICT"), 1, newBlob("picture"));
    list.Set(tag("PICT"), 2, newBlob(QByteArray()));

    // The last two rows were not set. Their bytes look the same as those of the empty PICT 2
    // entry, so present is what tells them apart.
    const struct
    {
        const char* tag;
        std::int32_t id;
        QByteArray bytes;
        bool present;
    } cases[] = {
        {"THMB", 1, "thumb one", true}, {"THMB", 2, "two", true}, {"PICT", 1, "picture", true},
        {"PICT", 2, "", true},          {"THMB", 3, "", false},   {"JPEG", 1, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.id));
        EXPECT_EQ(list.Size(tag(c.tag), c.id), static_cast<std::size_t>(c.bytes.size()));
        EXPECT_EQ(bytesOf(list.DataHandle(tag(c.tag), c.id)), c.bytes);
        EXPECT_EQ(static_cast<bool>(list.DataHandle(tag(c.tag), c.id)), c.present);
        const HORef<SHGlobal> data = list.Data(tag(c.tag), c.id);
        EXPECT_EQ(static_cast<bool>(data), c.present);
        if (data) {
            // Both accessors must lead to the same handle, which shows that Data shares the stored
            // blob and does not copy it.
            EXPECT_EQ(data->mHandle, list.DataHandle(tag(c.tag), c.id));
        }
    }
    EXPECT_EQ(list.TotalSize(), 9u + 3u + 7u);

    // Three bytes give way to nine, so the total goes from 19 to 25. A second entry added beside
    // the old one would make it 28.
    list.Set(tag("THMB"), 2, newBlob("newer two"));
    EXPECT_EQ(bytesOf(list.DataHandle(tag("THMB"), 2)), "newer two");
    EXPECT_EQ(list.TotalSize(), 9u + 9u + 7u);
    EXPECT_EQ(log.count(), 0u);
}

TEST(STaggedDataList, HolderKeepsItsBlobAfterReplacementAndAfterTheList)
{
    HORef<SHGlobal> kept;
    {
        STaggedDataList list;
        list.Set(tag("THMB"), 7, newBlob("old"));
        kept = list.Data(tag("THMB"), 7);
        // One reference belongs to the list and one to kept.
        EXPECT_EQ(kept.useCount(), 2);

        list.Set(tag("THMB"), 7, newBlob("new"));
        EXPECT_EQ(kept.useCount(), 1);
        // The old blob is still held by kept here, so its memory cannot have been reused and
        // differing handles really mean differing blobs.
        EXPECT_NE(kept->mHandle, list.DataHandle(tag("THMB"), 7));
        EXPECT_EQ(bytesOf(list.DataHandle(tag("THMB"), 7)), "new");

        // At the end of the scope current goes first and then the list, which leaves kept as the
        // sole owner of the second blob.
        HORef<SHGlobal> current = list.Data(tag("THMB"), 7);
        kept = current;
    }
    EXPECT_EQ(kept.useCount(), 1);
    EXPECT_EQ(bytesOf(kept->mHandle), "new");
}

TEST(STaggedDataList, WellFormedBlockFilesItsItems)
{
    STaggedDataList list;
    // The five items cover a size of -1, which files nothing, a size of 0, which files an empty
    // entry, a parameter of 0xFFFFFFFF, which reads as id -1, and a repeated pair, where the later
    // item wins. Bytes after the counted items are ignored.
    const Block block = Block()
                            .count(5)
                            .item(tag("THMB"), 1, 5, "thumb")
                            .item(tag("PICT"), 1, -1) // no bytes: the next header follows at once
                            .item(tag("PICT"), 0xFFFFFFFF, 0)
                            .item(tag("DATA"), 3, 3, "abc")
                            .item(tag("THMB"), 1, 6, "second")
                            .raw("trailing bytes");

    ASSERT_TRUE(list.ReadTaggedBlock(block.view()));
    EXPECT_EQ(bytesOf(list.DataHandle(tag("THMB"), 1)), "second");
    EXPECT_FALSE(list.DataHandle(tag("PICT"), 1));
    EXPECT_TRUE(list.DataHandle(tag("PICT"), -1));
    EXPECT_EQ(list.Size(tag("PICT"), -1), 0u);
    EXPECT_EQ(bytesOf(list.DataHandle(tag("DATA"), 3)), "abc");
    EXPECT_EQ(list.TotalSize(), 6u + 3u);

    // A count of zero is a valid block: it adds nothing and clears nothing.
    EXPECT_TRUE(list.ReadTaggedBlock(Block().count(0).view()));
    EXPECT_EQ(list.TotalSize(), 6u + 3u);
}

TEST(STaggedDataList, MalformedBlockIsRefusedWholeWithoutReadingPastItsEnd)
{
    const OSType thmb = tag("THMB");
    // The items use ids 2 and 3 only, so they cannot hide behind the entry with id 1 that is
    // already in the list. The sizes sit on the edges: 4 declared with 3 bytes there, -2 just
    // below the permitted -1, and the largest value, where adding it to an offset could overflow.
    const struct
    {
        const char* name;
        Block block;
    } cases[] = {
        {"empty", Block()},
        {"short count", Block().raw("\x01\x00\x00")},
        {"count without items", Block().count(1)},
        {"count above items", Block().count(2).item(thmb, 2, 1, "x")},
        {"huge count", Block().count(0xFFFFFFFF).item(thmb, 2, 1, "x")},
        {"cut header", Block().count(1).raw(QByteArray("THMB\x02\x00\x00\x00", 8))},
        {"size one past the end", Block().count(1).item(thmb, 2, 4, "abc")},
        {"size below -1", Block().count(1).item(thmb, 2, -2, "ab")},
        {"largest size", Block().count(1).item(thmb, 2, std::numeric_limits<qint32>::max(), "ab")},
        {"bad item after a good one", Block().count(2).item(thmb, 2, 1, "x").item(thmb, 3, 9, "y")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLogCapture log;
        STaggedDataList list;
        list.Set(thmb, 1, newBlob("kept"));

        EXPECT_FALSE(list.ReadTaggedBlock(c.block.view()));
        EXPECT_EQ(log.count(), 1u);
        EXPECT_EQ(list.TotalSize(), 4u);
        EXPECT_EQ(bytesOf(list.DataHandle(thmb, 1)), "kept");
        // This matters most for the last case, whose first item is good: it must not be filed when
        // the second one fails, so the block has to be checked before the list changes.
        EXPECT_FALSE(list.DataHandle(thmb, 2));
    }
}
