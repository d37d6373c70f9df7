/*
 * Decodes the header and items of a Dap graphic from a byte span through bounds-checked cursors.
 * DapStudioFunction picks one of three forms by its first non-null argument, and the forms share
 * ReadHeader and ReadItem. Items vary in length and can be reached only in order, so the caller
 * keeps one GraphicItemData whose position moves from item to item. No end is signalled here:
 * callers count items with the header's item count. A scan folds the colours of one set into a
 * mask of colour classes.
 */
#include "engine/dap/DapReader.h"

#include <algorithm>

#include "engine/dap/ByteCursor.h"
#include "engine/device/DrawColors.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/PathBuilding.h"

namespace DapReader {

namespace {

struct Header
{
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t itemCount = 0;
    uint8_t colorsetCount = 0;
    uint8_t firstDirect = 0;
    std::span<const uint8_t> names;
    std::size_t firstItem = 0;
};

uint16_t ReadHeader(std::span<const uint8_t> graphic, Header* h)
{
    ByteCursor in(graphic);
    uint8_t marker = 0, zero = 0;
    uint16_t nameLength = 0, entryCount = 0;
    if (!in.U8(&marker) || !in.U8(&zero) || marker != 0 || zero != 0)
        return TYPERESULT_DATA_INVALID;
    if (!in.BE16(&h->width) || !in.BE16(&h->height) || !in.BE16(&h->itemCount) || !in.U8(&h->colorsetCount) ||
        !in.U8(&h->firstDirect) || !in.BE16(&nameLength) || !in.BE16(&entryCount))
        return TYPERESULT_DATA_INVALID;
    // The 4-byte entries are stepped over and the names follow them: with 3 entries and 20 name
    // bytes the first item is at 14 + 12 + 20 = 46.
    if (!in.Skip(std::size_t(entryCount) * 4) || !in.Take(nameLength, &h->names))
        return TYPERESULT_DATA_INVALID;
    h->firstItem = in.Position();
    return 0;
}

} // namespace

uint16_t ColourClassOfCode(uint8_t code)
{
    if (code < 18)
        return code;
    // Codes 18 and 19 share class 1; from 20 on the class is the code less 18, held at 17, so 20
    // gives 2, 34 gives 16 and 40 gives 17.
    if (code < 20)
        return 1;
    return uint16_t(std::min(code - 18, 17));
}

void BuildDapMonoMask(GraphicData* data, uint8_t code)
{
    // A direct colour sets its own bit and is then also counted under the class of its monochrome
    // code. Classes end at 17, so the shift below cannot reach the direct-colour bit, which is bit
    // 18.
    if (code > kLastClassCode) {
        data->colorMask |= GraphicData::kDirectColourBit;
        code = MonoviewDapcolor(code);
    }
    data->colorMask |= 1u << ColourClassOfCode(code);
}

void BuildScanData(GraphicData* data, const GraphicItemData& item)
{
    if (item.flags & GraphicItemData::kFill)
        BuildDapMonoMask(data, item.fillColor);
    if (item.flags & GraphicItemData::kOutline)
        BuildDapMonoMask(data, item.outlineColor);
}

uint16_t GetDapGraphicData(GraphicData* data, std::span<const uint8_t> graphic, int16_t colourSet, bool scan)
{
    *data = GraphicData{};
    Header h;
    if (const uint16_t result = ReadHeader(graphic, &h))
        return result;
    data->width = h.width;
    data->height = h.height;
    data->itemCount = h.itemCount;
    data->colorsetCount = h.colorsetCount;
    data->firstDirectColorset = h.firstDirect;
    if (colourSet < 0)
        return 0;
    if (colourSet >= h.colorsetCount)
        return TYPERESULT_COLORSET_RANGE;

    // Names lie one after another, each ended by a zero byte, so set 2 starts after the second
    // zero. A missing terminator counts as malformed data.
    auto name = h.names.begin();
    for (int16_t i = 0; i < colourSet; ++i) {
        name = std::find(name, h.names.end(), uint8_t(0));
        if (name == h.names.end())
            return TYPERESULT_DATA_INVALID;
        ++name;
    }
    const auto nameEnd = std::find(name, h.names.end(), uint8_t(0));
    if (nameEnd == h.names.end())
        return TYPERESULT_DATA_INVALID;
    // Longer names are cut at 62 characters; the reset at the top leaves the last element zero,
    // which keeps the name terminated.
    const auto length = std::min<std::ptrdiff_t>(nameEnd - name, GraphicData::kMaxNameLength);
    std::copy(name, name + length, data->colorsetName.begin());

    if (scan) {
        // The position carries from call to call, so the item must live outside the loop. The null
        // outline makes each call read the colours and step over the path bytes.
        GraphicItemData item;
        for (uint16_t i = 0; i < h.itemCount; ++i) {
            if (const uint16_t result = GetDapItemData(&item, nullptr, graphic, colourSet))
                return result;
            BuildScanData(data, item);
        }
    }
    return 0;
}

namespace {

// Reads the item at the cursor into item (colours of the given set) and gives its path bytes.
uint16_t ReadItem(const Header& h, std::span<const uint8_t> graphic, GraphicItemData* item, int16_t colourSet,
                  std::span<const uint8_t>* path)
{
    if (item->position > graphic.size())
        return TYPERESULT_DATA_INVALID;
    ByteCursor in(graphic, item->AtStart() ? h.firstItem : item->position);
    uint8_t flags = 0;
    if (!in.U8(&flags))
        return TYPERESULT_DATA_INVALID;
    const bool fill = (flags & GraphicItemData::kFill) != 0;
    const bool stroke = (flags & GraphicItemData::kOutline) != 0;
    uint16_t width = 0;
    if (stroke && !in.BE16(&width))
        return TYPERESULT_DATA_INVALID;
    // An item with fill and outline holds two codes per set, any other item one, even an item with
    // neither. A wrong count here would misplace the path length that follows.
    const unsigned perSet = fill && stroke ? 2 : 1;
    std::span<const uint8_t> colours;
    if (!in.Take(std::size_t(h.colorsetCount) * perSet, &colours))
        return TYPERESULT_DATA_INVALID;
    uint16_t pathLength = 0;
    if (!in.BE16(&pathLength) || !in.Take(pathLength, path))
        return TYPERESULT_DATA_INVALID;

    // The item is written only after its bytes have been read in full, so a failed read leaves the
    // cursor on the same item.
    item->flags = flags & 7;
    // The shift turns 4096ths of the graphic's height into 65536ths: a stored 16 becomes 256.
    // Stored values up to 4095 fit.
    item->outlineWidth = uint16_t(width << 4);
    item->fillColor = 0;
    item->outlineColor = 0;
    if (h.colorsetCount > 0) {
        const unsigned set = colourSet >= 0 && colourSet < h.colorsetCount ? unsigned(colourSet) : 0;
        if (fill && stroke) {
            // Codes are stored in pairs, fill first, so set 1 reads bytes 2 and 3.
            item->fillColor = colours[2 * set];
            item->outlineColor = colours[2 * set + 1];
        } else if (fill) {
            item->fillColor = colours[set];
        } else if (stroke) {
            item->outlineColor = colours[set];
        }
    }
    item->position = in.Position();
    return 0;
}

} // namespace

uint16_t GetDapItemData(GraphicItemData* item, Outline* outline, std::span<const uint8_t> graphic,
                        int16_t colourSet)
{
    Header h;
    if (const uint16_t result = ReadHeader(graphic, &h))
        return result;
    std::span<const uint8_t> path;
    if (const uint16_t result = ReadItem(h, graphic, item, colourSet, &path))
        return result;
    if (!outline)
        return 0;
    BuildPathStart(outline);
    outline->closed = (item->flags & GraphicItemData::kClosed) ? 1 : 0;
    return BuildPathDapTo(outline, path);
}

uint16_t DapStudioFunction(GraphicData* data, GraphicItemData* item, Outline* outline,
                           std::span<const uint8_t> graphic, int16_t colourSet, bool scan)
{
    if (data)
        return GetDapGraphicData(data, graphic, colourSet, scan);
    if (item)
        return GetDapItemData(item, outline, graphic, colourSet);
    if (!outline)
        return 0;
    Header h;
    if (const uint16_t result = ReadHeader(graphic, &h))
        return result;
    // The path is started once and the points of the items gather in the same outline; their
    // closed flags are not carried over.
    BuildPathStart(outline);
    GraphicItemData cursor;
    for (uint16_t i = 0; i < h.itemCount; ++i) {
        std::span<const uint8_t> path;
        if (const uint16_t result = ReadItem(h, graphic, &cursor, colourSet, &path))
            return result;
        if (const uint16_t result = BuildPathDapTo(outline, path))
            return result;
    }
    return 0;
}

} // namespace DapReader
