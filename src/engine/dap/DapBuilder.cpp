/*
 * Builds a graphic record in the caller's block. GraphicOpen leaves room for the header and writes
 * colour entries and set names, each item is then collected in the shared path workspace and
 * appended by GraphicItemClose, and GraphicClose fills in the header once the counts are known.
 * All calls share one static state, so a single graphic can be open at a time.
 */
#include "engine/dap/DapBuilder.h"

#include <algorithm>

#include "engine/core/Calclib.h"
#include "engine/dap/ByteSink.h"
#include "engine/dap/DapReader.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/PathBuilding.h"
#include "engine/outline/VectorWorkspace.h"

namespace DapBuilder {

namespace {

constexpr uint16_t kMaxItems = 32767;

struct BuilderState
{
    bool open = false;
    std::span<uint8_t> block;
    // Where the next item goes. It moves only after an item is written completely.
    std::size_t position = 0;
    uint16_t entryCount = 0;
    uint16_t nameLength = 0;
    uint16_t itemCount = 0;
    uint8_t colourSetCount = 0;
    // Index of the first colour set that uses a code above kLastClassCode, or colourSetCount when
    // none does.
    uint8_t firstDirect = 0;
    uint16_t width = 0; // the largest extent magnitudes seen
    uint16_t height = 0;
};

BuilderState& State()
{
    static BuilderState state;
    return state;
}

// Drops the whole graphic, not just the item: later calls find nothing open until GraphicOpen is
// called again.
uint16_t Fail(uint16_t result)
{
    State() = BuilderState{};
    return result;
}

} // namespace

bool GraphicIsOpen()
{
    return State().open;
}

uint16_t GraphicOpen(std::span<uint8_t> block, std::span<const ColourEntry> entries,
                     std::span<const std::string_view> colourSetNames, int16_t originX, int16_t originY,
                     int16_t extentX, int16_t extentY)
{
    BuilderState& s = State();
    if (s.open)
        return TYPERESULT_BUSY;
    // The number of sets has to fit one header byte, while the entry count gets a word and may
    // reach 256.
    if (entries.size() > 256 || colourSetNames.size() >= 256)
        return TYPERESULT_TOO_BIG;
    std::size_t nameLength = 0;
    for (std::string_view name : colourSetNames)
        nameLength += name.size() + 1;
    if (nameLength > 0xFFFF)
        return TYPERESULT_TOO_BIG;
    // A block shorter than the header fails the sink at once, which the Ok check below reports.
    ByteSink sink(block, DapReader::kHeaderSize);
    for (const ColourEntry& entry : entries)
        sink.Bytes(entry);
    for (std::string_view name : colourSetNames) {
        sink.Bytes(std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
        sink.U8(0);
    }
    if (!sink.Ok())
        return TYPERESULT_OUT_OF_MEMORY;
    // The state changes only after every check has passed, so a refused open leaves the builder
    // closed.
    s = BuilderState{};
    s.open = true;
    s.block = block;
    s.position = sink.Position();
    s.entryCount = uint16_t(entries.size());
    s.nameLength = uint16_t(nameLength);
    s.colourSetCount = uint8_t(colourSetNames.size());
    s.firstDirect = s.colourSetCount;
    // Must follow s.open = true, as both setters refuse to work on a closed graphic.
    GraphicSetOrigin(originX, originY);
    GraphicSetExtents(extentX, extentY);
    return 0;
}

uint16_t GraphicSetOrigin(int16_t x, int16_t y)
{
    if (!State().open)
        return TYPERESULT_DATA_INVALID;
    BuildPathOrigin(x, y);
    return 0;
}

uint16_t GraphicSetExtents(int16_t x, int16_t y)
{
    BuilderState& s = State();
    if (!s.open)
        return TYPERESULT_DATA_INVALID;
    BuildPathExtents(x, y);
    // Later calls can only raise the recorded size: extents of -500 and then 300 leave 500.
    s.width = std::max(s.width, Calclib::Abs(x));
    s.height = std::max(s.height, Calclib::Abs(y));
    return 0;
}

uint16_t GraphicItemOpen()
{
    BuilderState& s = State();
    if (!s.open)
        return TYPERESULT_DATA_INVALID;
    if (s.itemCount >= kMaxItems)
        return TYPERESULT_TOO_BIG;
    // The item is not counted yet; that happens in GraphicItemClose, once it has been written.
    BuildPathStart(&ThePathWorkspace());
    return 0;
}

uint16_t GraphicMoveTo(int16_t x, int16_t y)
{
    return State().open ? BuildPathMoveTo(&ThePathWorkspace(), x, y) : uint16_t(TYPERESULT_DATA_INVALID);
}

uint16_t GraphicLineTo(int16_t x, int16_t y)
{
    return State().open ? BuildPathLineTo(&ThePathWorkspace(), x, y, 0) : uint16_t(TYPERESULT_DATA_INVALID);
}

uint16_t GraphicCurveTo(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3)
{
    return State().open ? BuildPathCurveTo(&ThePathWorkspace(), x1, y1, x2, y2, x3, y3)
                        : uint16_t(TYPERESULT_DATA_INVALID);
}

uint16_t GraphicArcTo(int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint16_t startAngle, uint16_t endAngle)
{
    return State().open ? BuildPathArcTo(&ThePathWorkspace(), cx, cy, rx, ry, startAngle, endAngle)
                        : uint16_t(TYPERESULT_DATA_INVALID);
}

uint16_t GraphicPolygon(std::span<const int16_t> xy, uint16_t tolerance)
{
    if (!State().open)
        return TYPERESULT_DATA_INVALID;
    Outline* path = &ThePathWorkspace();
    // Takes x, y pairs, ignoring an odd value at the end; an empty span adds nothing and succeeds.
    // An error stops the loop with the earlier points already in the path.
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        const uint16_t result =
            i == 0 ? BuildPathMoveTo(path, xy[0], xy[1]) : BuildPathLineTo(path, xy[i], xy[i + 1], tolerance);
        if (result)
            return result;
    }
    return 0;
}

uint16_t GraphicItemClose(uint8_t flags, uint16_t outlineWidth, std::span<const ColourPair> colours)
{
    BuilderState& s = State();
    if (!s.open)
        return TYPERESULT_DATA_INVALID;
    Outline& path = ThePathWorkspace();
    if (const uint16_t result = BuildPathEnd(&path))
        return result;
    const bool fill = (flags & 1) != 0;
    const bool stroke = (flags & 2) != 0;
    // An item with nothing to draw is dropped and reported as success, without using space or
    // being counted.
    if (path.count < 2 || (!fill && !stroke) || path.commandCount == 0)
        return 0;
    if (colours.size() < s.colourSetCount)
        return TYPERESULT_DATA_INVALID;

    // A word for the point count, three bytes per point and one per command: 4 points and 5
    // commands take 2 + 12 + 5 = 19 bytes.
    const std::size_t pathLength = 2 + 3 * std::size_t(path.count) + path.commandCount;
    ByteSink sink(s.block, s.position);
    // Reserves for fill and stroke together, so an item with only one of them needs less than is
    // asked for. Checking before the first write keeps partial items out of the block.
    if (!sink.Fits(1 + 2 + 2 * std::size_t(s.colourSetCount) + 5) ||
        !sink.Fits(1 + 2 + 2 * std::size_t(s.colourSetCount) + 2 + pathLength))
        return Fail(TYPERESULT_TOO_BIG);

    sink.U8(flags);
    if (stroke) {
        // The width is a fraction of the graphic's height, as the reader measures it.
        const uint16_t extent = std::max<uint16_t>(TheVectorWorkspace().buildExtentY, 1);
        // Stored in 4096ths of the extent: a width of 50 on an extent of 1000 gives 204. The lower
        // limit of 1 avoids a division by zero.
        sink.BE16(uint16_t(Calclib::DivideUnsigned(uint32_t(outlineWidth) << 16, extent) >> 4));
    }
    for (uint8_t set = 0; set < s.colourSetCount; ++set) {
        const ColourPair& pair = colours[set];
        if (fill)
            sink.U8(pair[0]);
        if (stroke)
            sink.U8(pair[1]);
        // Only the codes actually written count, so a high stroke code in an item without stroke
        // has no effect.
        if ((fill && pair[0] > DapReader::kLastClassCode) || (stroke && pair[1] > DapReader::kLastClassCode))
            s.firstDirect = std::min(s.firstDirect, set);
    }
    sink.BE16(uint16_t(pathLength));
    sink.BE16(path.count);
    for (uint16_t i = 0; i < path.count; ++i) {
        // Coordinates keep their upper 12 bits, and two of them share three bytes: x = 0x1234 and
        // y = 0x5678 are written as 12 56 37.
        const uint16_t x = path.x[i] >> 4;
        const uint16_t y = path.y[i] >> 4;
        sink.U8(uint8_t(x >> 4));
        sink.U8(uint8_t(y >> 4));
        sink.U8(uint8_t((x & 0xF) << 4 | (y & 0xF)));
    }
    sink.Bytes(std::span(path.commands.data(), path.commandCount));
    s.position = sink.Position();
    ++s.itemCount;
    return 0;
}

uint32_t GraphicClose(uint16_t defaultWidth, uint16_t defaultHeight)
{
    BuilderState& s = State();
    if (!s.open)
        return 0;
    // A second sink starts at offset 0 to fill the space GraphicOpen skipped. The header fields
    // must stay within kHeaderSize, or they would overwrite the first colour entry.
    ByteSink sink(s.block);
    sink.U8(0);
    sink.U8(0);
    // The default stands in only when no non-zero extent was ever set.
    sink.BE16(s.width ? s.width : defaultWidth);
    sink.BE16(s.height ? s.height : defaultHeight);
    sink.BE16(s.itemCount);
    sink.U8(s.colourSetCount);
    sink.U8(s.firstDirect);
    sink.BE16(s.nameLength);
    sink.BE16(s.entryCount);
    // Taken before the reset below clears it. The length includes the header, so 0 can only mean
    // that no graphic was open.
    const uint32_t length = uint32_t(s.position);
    s = BuilderState{};
    return length;
}

} // namespace DapBuilder
