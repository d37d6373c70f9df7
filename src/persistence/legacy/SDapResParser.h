#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <QByteArray>

#include "foundation/GlobalMemory.h"

class ds_BufferedFile;
class SDapResourceModelData;

// Reads a legacy resource container: a little-endian header, a directory of named resources and, per
// resource, a data block and (from version 4 on) tagged data items. Containers are only read.
class SDapResParser
{
public:
    // The result of a failed step, and the integer the constructor raises for a header that is not valid.
    static constexpr int kError = 512;
    static constexpr uint16_t kMagic = 3568;
    static constexpr uint16_t kFirstVersion = 3;
    static constexpr uint16_t kTaggedDataVersion = 4;
    static constexpr uint16_t kLastVersion = 5;
    static constexpr std::size_t kNameFieldSize = 64;
    static constexpr uint16_t kMaxDataWords = 32766;

    // A directory entry as read.
    struct value_type
    {
        uint32_t dataOffset = 0;
        uint16_t first = 0;
        uint16_t second = 0;
        uint16_t third = 0;
        uint32_t taggedDataOffset = 0; // 0 in version 3
        uint8_t flags = 0;
        uint8_t nameLength = 0; // in 16-bit units
        char name[kNameFieldSize] = {};
    };

    using Records = std::vector<std::unique_ptr<SDapResourceModelData>>;

    // Reads the header; raises cf_Failure{kError} when it is not valid. The file must outlive the parser.
    explicit SDapResParser(ds_BufferedFile& file);
    SDapResParser(const SDapResParser&) = delete;
    SDapResParser& operator=(const SDapResParser&) = delete;
    virtual ~SDapResParser();

    // Appends a record per directory entry, at most maxRecords of them (callers that use only the first
    // resource ask for one); with a name override only the first, named so. 0, or kError after a
    // failure (the records read before it stay appended).
    virtual int ParseNextResource(value_type& entry);
    virtual int ParseResData(HGLOBAL& data, const value_type& entry);
    virtual int ParseTaggedData(SDapResourceModelData& record, const value_type& entry);
    virtual int MakeDapResDataRef(SDapResourceModelData& record, const value_type& entry, bool readData);
    virtual int Parse(Records& records, bool readData, bool readTaggedData, const QByteArray* nameOverride,
                      std::size_t maxRecords = std::numeric_limits<std::size_t>::max());

    // True when the name (of the given length) ends in one of the container's known file extensions.
    bool HasExtension(const value_type& entry, std::size_t nameLength) const;

    [[nodiscard]] uint16_t GetVersion() const { return mVersion; }
    [[nodiscard]] int16_t GetResourceCount() const { return mCount; }

private:
    // Puts the file's mark back when it goes.
    class MarkKeeper;

    ds_BufferedFile& mFile;
    uint16_t mMagic = 0;
    uint16_t mVersion = 0;
    int16_t mCount = 0;
    uint64_t mDirectoryStart = 0;
};
