/*
 * Walks the directory of a resource container and builds one model record per entry. The
 * constructor checks the header and remembers where the directory starts; Parse then reads an
 * entry with ParseNextResource, turns it into a record with MakeDapResDataRef and, if asked, adds
 * its tagged items with ParseTaggedData. All of them move the one mark of the shared file, so the
 * methods that jump to an entry's data put it back through MarkKeeper. Offsets and sizes are
 * compared with the file length before the data they describe is read.
 */
#include "persistence/legacy/SDapResParser.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/SAGlobal.h"
#include "foundation/SNewHGlobal.h"
#include "foundation/cf_Failure.h"
#include "foundation/ds_BufferedFile.h"
#include "model/SDapResourceModelData.h"

namespace {

// The file extensions of the sibling product's project and template files.
constexpr std::array<const char*, 32> kKnownExtensions = {
    ".wbc", ".wbn", ".wcl", ".wcr", ".wct", ".weg", ".wen", ".wfx", ".wgc", ".win", ".wlb",
    ".wlh", ".wms", ".wnl", ".wpc", ".wpd", ".wph", ".wsb", ".wsn", ".wts", ".tbc", ".tbn",
    ".tcl", ".tgc", ".tin", ".tlb", ".tlh", ".tnl", ".tpc", ".tpd", ".tsb", ".tsn"};
constexpr std::size_t kExtensionLength = 4;

// Bytes before the name: 4 for the data offset, 6 for the three numbers, 1 each for flags and name
// length. Later versions add a 4-byte tagged data offset, giving 16.
constexpr uint64_t kVersion3EntrySize = 12;
constexpr uint64_t kVersion4EntrySize = 16;

template <class T> void ReadField(ds_BufferedFile& file, T& value)
{
    CF_FAIL_IF(!file.ReadInt(value));
}

std::size_t NameLength(const SDapResParser::value_type& entry)
{
    // The stored length counts 16-bit units, so 5 means 10 bytes; the name ends earlier at a zero
    // byte. The limit keeps the search inside the field even for an entry that ParseNextResource
    // did not fill.
    const std::size_t field = std::min<std::size_t>(std::size_t(entry.nameLength) * 2, sizeof entry.name);
    const void* nul = std::memchr(entry.name, 0, field);
    return nul ? std::size_t(static_cast<const char*>(nul) - entry.name) : field;
}

} // namespace

class SDapResParser::MarkKeeper
{
public:
    explicit MarkKeeper(ds_BufferedFile& file) : mFile(file), mMark(file.GetMark()) {}
    // Being a destructor, this also restores the mark when a read fails and unwinds the scope.
    ~MarkKeeper() { mFile.SetMark(mMark); }
    MarkKeeper(const MarkKeeper&) = delete;
    MarkKeeper& operator=(const MarkKeeper&) = delete;

private:
    ds_BufferedFile& mFile;
    uint64_t mMark;
};

SDapResParser::SDapResParser(ds_BufferedFile& file) : mFile(file)
{
    const bool read = mFile.ReadInt(mMagic) && mFile.ReadInt(mVersion) && mFile.ReadInt(mCount);
    if (!read || mMagic != kMagic || mVersion < kFirstVersion || mVersion > kLastVersion || mCount < 0)
        throw cf_Failure{kError};
    // Parse starts from this position and not from the current mark, so it can be called again on
    // the same parser.
    mDirectoryStart = mFile.GetMark();
}

SDapResParser::~SDapResParser() = default;

int SDapResParser::ParseNextResource(value_type& entry)
{
    return CF_GUARDED(kError, [&] {
        // The reset clears what a previous entry left behind: the tail of a longer name, and the
        // tagged data offset that version 3 does not store.
        entry = value_type();
        // An entry lies wholly inside the file: a directory that claims more entries than the file
        // holds ends at the file's end instead of reading zeros.
        const uint64_t fixedSize = mVersion == kFirstVersion ? kVersion3EntrySize : kVersion4EntrySize;
        CF_FAIL_IF(mFile.GetMark() + fixedSize > mFile.GetLength());
        ReadField(mFile, entry.dataOffset);
        ReadField(mFile, entry.first);
        ReadField(mFile, entry.second);
        ReadField(mFile, entry.third);
        if (mVersion != kFirstVersion)
            ReadField(mFile, entry.taggedDataOffset);
        ReadField(mFile, entry.flags);
        ReadField(mFile, entry.nameLength);
        // A length byte can claim up to 510 bytes, but the field holds 64, so more than 32 units
        // is a failure.
        const std::size_t size = std::size_t(entry.nameLength) * 2;
        CF_FAIL_IF(size > sizeof entry.name);
        CF_FAIL_IF(!mFile.Read(entry.name, quint32(size)));
        return 0;
    });
}

int SDapResParser::ParseResData(HGLOBAL& data, const value_type& entry)
{
    const MarkKeeper keeper(mFile);
    return CF_GUARDED(kError, [&] {
        // Cleared first, so that after a failure the caller holds no stale handle.
        data = nullptr;
        mFile.SetMark(entry.dataOffset);
        uint16_t words = 0;
        // The sum is formed in 64 bits; in 32 bits an offset near the maximum would wrap round and
        // pass the check.
        CF_FAIL_IF(uint64_t(entry.dataOffset) + 2 > mFile.GetLength() || !mFile.ReadInt(words));
        CF_FAIL_IF(words > kMaxDataWords);
        // The block lies inside the file.
        const quint32 size = quint32(words) * 2;
        CF_FAIL_IF(mFile.GetMark() + size > mFile.GetLength());
        SNewHGlobal block(0, size);
        CF_FAIL_IF(!block.mHandle);
        if (size > 0) {
            const SAGlobal<char> bytes(block);
            CF_FAIL_IF(!mFile.Read(bytes.Data(), size));
        }
        // The handle goes to the caller, so block has to give it up; both steps come last, after
        // everything that can fail.
        data = block.mHandle;
        block.mHandle = nullptr;
        return 0;
    });
}

int SDapResParser::ParseTaggedData(SDapResourceModelData& record, const value_type& entry)
{
    // Offset 0 means the entry has no tagged data, which counts as success.
    if (entry.taggedDataOffset == 0)
        return 0;
    const MarkKeeper keeper(mFile);
    return CF_GUARDED(kError, [&] {
        // The tagged offset counts from just after the data block's 2-byte word count: data at 100
        // with offset 50 starts at 152.
        const uint64_t start = uint64_t(entry.dataOffset) + 2 + entry.taggedDataOffset;
        const uint64_t length = mFile.GetLength();
        CF_FAIL_IF(start >= length);
        mFile.SetMark(start);
        // The block runs to the end of the file at most: every count and size in it is checked against
        // that before anything is kept.
        const QByteArray block = mFile.Read(quint32(std::min<uint64_t>(length - start, UINT32_MAX)));
        CF_FAIL_IF(block.isNull());
        CF_FAIL_IF(!record.GetTaggedData().ReadTaggedBlock(block));
        return 0;
    });
}

bool SDapResParser::HasExtension(const value_type& entry, std::size_t nameLength) const
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(nameLength >= kNameFieldSize);
        // A name that is nothing but an extension keeps it, so stripping cannot leave an empty
        // name. The comparison below is case-sensitive.
        if (nameLength <= kExtensionLength)
            return false;
        const char* tail = entry.name + nameLength - kExtensionLength;
        return std::any_of(kKnownExtensions.begin(), kKnownExtensions.end(), [&](const char* extension) {
            return std::memcmp(tail, extension, kExtensionLength) == 0;
        });
    });
}

int SDapResParser::MakeDapResDataRef(SDapResourceModelData& record, const value_type& entry, bool readData)
{
    return CF_GUARDED(kError, [&] {
        record.SetNumbers(entry.first, entry.third, entry.second);
        // The extension is cut from the length, not from the entry: "logo.wpc" has length 8, which
        // becomes 4, and the record is named "logo".
        std::size_t length = NameLength(entry);
        if (HasExtension(entry, length))
            length -= kExtensionLength;
        record.SetName(QByteArray(entry.name, qsizetype(length)));
        if (readData) {
            HGLOBAL data = nullptr;
            CF_FAIL_IF(ParseResData(data, entry) != 0);
            record.SetData(data);
        }
        return 0;
    });
}

int SDapResParser::Parse(Records& records, bool readData, bool readTaggedData, const QByteArray* nameOverride,
                         std::size_t maxRecords)
{
    return CF_GUARDED(kError, [&] {
        uint64_t next = mDirectoryStart;
        // Keeps the directory position in next, apart from the file's mark. The new position is
        // taken before keeper puts the old mark back.
        const auto readEntry = [&](value_type& entry) {
            const MarkKeeper keeper(mFile);
            mFile.SetMark(next);
            const int result = ParseNextResource(entry);
            next = mFile.GetMark();
            return result;
        };
        value_type entry;
        // An unreadable first entry fails the whole call, while a later one merely ends the list.
        if (mCount > 0 && readEntry(entry) != 0)
            return kError;
        // The limit applies to the size of the vector, so records already in it when Parse is
        // called count too.
        for (int index = 0; index < mCount && records.size() < maxRecords; ++index) {
            auto record = std::make_unique<SDapResourceModelData>();
            if (MakeDapResDataRef(*record, entry, readData) != 0)
                return kError;
            if (nameOverride)
                record->SetName(*nameOverride);
            if (readTaggedData && mVersion >= kTaggedDataVersion && ParseTaggedData(*record, entry) != 0)
                return kError;
            records.push_back(std::move(record));
            if (nameOverride)
                break;
            // The following entry is read ahead, but not past the last one. If that fails, the
            // records so far are kept and the result is still 0.
            if (index + 1 < mCount && readEntry(entry) != 0) {
                CReportError::ReportError(__FILE__, __LINE__);
                break;
            }
        }
        return 0;
    });
}
