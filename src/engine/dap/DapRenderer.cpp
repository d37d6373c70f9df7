/*
 * Draws a Dap or Psd graphic item by item and works out how much must be redrawn when its record
 * changes. Draw reads the header, fits the graphic's aspect into the placement and fills the
 * shared vector workspace; it then reads items into the shared path workspace, where DoGraphicItem
 * mirrors, colours and maps them. Because of these workspaces two draws must not overlap. The
 * progress word links drawing and updating: a finished draw leaves 0, one that fails on an item
 * leaves the count still to do, and DaptypeUpdateGraphic raises it again.
 */
#include "engine/dap/DapRenderer.h"

#include <algorithm>

#include "engine/core/Calclib.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/dap/DapReader.h"
#include "engine/dap/DaptypeGuard.h"
#include "engine/dap/GraphicItemData.h"
#include "engine/dap/GraphicTypes.h"
#include "engine/dap/PsdReader.h"
#include "engine/device/DrawColors.h"
#include "engine/device/DrawLibrary.h"
#include "engine/outline/MappingData.h"
#include "engine/outline/VectorMapping.h"
#include "engine/outline/VectorShape.h"
#include "engine/outline/VectorWorkspace.h"

namespace {

// Redraw levels share the progress word with item counts, so they sit near the top of its range:
// read as a count, either one covers a graphic of up to 0xFFFC items. The larger level wins in
// std::max.
constexpr uint16_t kLevelEverything = 0xFFFC;
constexpr uint16_t kLevelRechart = 0xFFFE;
// Classes 1 to 17 use table entries 0 to 16.
constexpr int kTableClasses = 17;
constexpr uint16_t kUnit = 256;

using ItemReader = uint16_t (*)(GraphicData*, GraphicItemData*, Outline*, std::span<const uint8_t>, int16_t,
                                bool);

// Bitmap ids would fall to the Dap reader, so callers deal with them first.
ItemReader ReaderFor(uint16_t typeId)
{
    return GraphicTypes::IsPsd(typeId) ? PsdReader::PsdStudioFunction : DapReader::DapStudioFunction;
}

// The engine's working copy of a graphic for one draw: the record, its reader and the colour state.
class Typegraphic
{
public:
    explicit Typegraphic(DapGraphic& graphic) : mGraphic(graphic), mReader(ReaderFor(graphic.typeId)) {}

    uint16_t Draw();

private:
    uint16_t DoGraphicItem(const GraphicItemData& item, const MappingData& mapping);
    uint32_t GraphicColorFunction(uint8_t code);
    // The colour code of a table entry; 0 outside the table.
    uint8_t TableCode(std::size_t index) const
    {
        return index < mGraphic.colorTable.size() ? mGraphic.colorTable[index][0] : 0;
    }

    DapGraphic& mGraphic;
    ItemReader mReader;
    GraphicData mHeader;
    // Slot in the colour table for preset colours. A drawn item takes two, fill then outline,
    // whether or not it has both, so the third drawn item uses slots 4 and 5.
    std::size_t mPresetIndex = 0;
};

uint32_t Typegraphic::GraphicColorFunction(uint8_t code)
{
    const uint16_t word = mGraphic.colorWord;
    const std::size_t index = mPresetIndex;
    // Use wins over record when both bits are set. The code is recorded before mapping, inversion
    // or lightening, so a replayed code goes through those steps once, not twice. A slot past the
    // table's end leaves the code as it is.
    if (word & DapGraphic::kUsePresetColours) {
        if (index < mGraphic.colorTable.size())
            code = mGraphic.colorTable[index][0];
    } else if (word & DapGraphic::kRecordPresetColours) {
        if (index < mGraphic.colorTable.size())
            mGraphic.colorTable[index][0] = code;
    }
    // Code 0 skips the table, inversion and lightening. Mapping excludes the other two: a code of
    // class 5 takes the code in entry 4, and an entry past the table's end gives 0.
    if (code != 0) {
        if (word & DapGraphic::kMapThroughTable) {
            const uint16_t colourClass = DapReader::ColourClassOfCode(MonoviewDapcolor(code));
            // Class 0 has no table entry; its code stays.
            if (colourClass > 0)
                code = TableCode(colourClass - 1);
        } else {
            if (word & DapGraphic::kInvert)
                code = InvertDapcolor(code);
            if (word & DapGraphic::kLighten)
                code = LightviewDapcolor(code);
        }
    }
    return DapcolorScreenRGB(code);
}

uint16_t Typegraphic::DoGraphicItem(const GraphicItemData& item, const MappingData& mapping)
{
    Outline& path = ThePathWorkspace();
    // Mirroring changes the path workspace in place, so it must run once per item read and before
    // DoMapThePath.
    if (mGraphic.mirror & DapGraphic::kMirrorHorizontal)
        Calclib::InvertUncoordinates(path.x.data(), path.count);
    if (mGraphic.mirror & DapGraphic::kMirrorVertical)
        Calclib::InvertUncoordinates(path.y.data(), path.count);

    uint32_t colours[2] = {0, 0};
    colours[0] = (item.flags & GraphicItemData::kFill) ? GraphicColorFunction(item.fillColor) : 0;
    ++mPresetIndex;
    uint32_t brush = BuildBrushSize(1);
    if (item.flags & GraphicItemData::kOutline) {
        const Placement& p = mGraphic.placement;
        const uint16_t w = item.outlineWidth;
        // The smaller result belongs to the axis that limits the fit. For a 200 by 100 graphic in
        // length 2400 and breadth 1600, a width of 4096 gives 4096 * 1600 / 65536 = 100 by breadth
        // and 2048 * 2400 / 65536 = 75 by length. The graphic is fitted to a height of 1200, and a
        // sixteenth of that is 75.
        const uint32_t byBreadth = (uint32_t(w) * p.breadth) >> 16;
        const uint32_t byLength =
            (uint32_t(p.length) * Calclib::ScaleUnsignedRounded(w, mHeader.height, mHeader.width)) >> 16;
        brush = BuildBrushSize(uint16_t(std::min(byBreadth, byLength)));
        colours[1] = GraphicColorFunction(item.outlineColor);
    }
    ++mPresetIndex;
    return DoMapThePath(mapping, colours, brush);
}

uint16_t Typegraphic::Draw()
{
    const std::span<const uint8_t> data = mGraphic.graphicData;
    const Placement& placement = mGraphic.placement;
    if (data.empty() || placement.length == 0 || placement.breadth == 0)
        return TYPERESULT_NOTHING_TO_DRAW;
    // Set -1 asks for the header without choosing a colour set, so a set out of range does not
    // stop the draw here.
    if (const uint16_t result = mReader(&mHeader, nullptr, nullptr, data, -1, false))
        return result;

    // Fit the graphic's aspect into the placement: the factor above 256 is the room to spare.
    uint16_t fitted = Calclib::ScaleUnsigned(placement.length, mHeader.height, mHeader.width);
    // A very flat graphic can round to 0, which must not reach Normalize8Unsigned as the size to
    // divide by.
    if (fitted == 0)
        fitted = 1;
    uint16_t xFactor = kUnit;
    uint16_t yFactor = kUnit;
    // With a fitted height of 1200 in a breadth of 1600 the vertical factor is 1600 * 256 / 1200 =
    // 341, which leaves 85 units to spare; the horizontal factor stays 256.
    if (fitted < placement.breadth)
        yFactor = Calclib::Normalize8Unsigned(placement.breadth, fitted);
    else
        xFactor = Calclib::Normalize8Unsigned(fitted, placement.breadth);

    // Position by the cell byte.
    const unsigned horizontal = mGraphic.cell >> 4;
    const unsigned vertical = mGraphic.cell & 0xF;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    // With 85 units to spare, code 2 offsets by 85, code 0 by nothing and the other codes below
    // the limit by 42. From 5 across or 4 down the factor returns to 256, which gives up the
    // aspect on that axis and fills it.
    if (horizontal >= 5)
        xFactor = kUnit;
    else if (horizontal == 2)
        xOffset = xFactor - kUnit;
    else if (horizontal != 0)
        xOffset = (xFactor - kUnit) / 2;
    if (vertical >= 4)
        yFactor = kUnit;
    else if (vertical == 2)
        yOffset = yFactor - kUnit;
    else if (vertical != 0)
        yOffset = (yFactor - kUnit) / 2;

    // CalculateVectorScale receives neither the source extents nor the shape as arguments, so both
    // are put in place ahead of it.
    VectorWorkspace& w = TheVectorWorkspace();
    w.vectorSourceWidth = xFactor;
    w.vectorSourceHeight = yFactor;
    const MappingData mapping{int16_t(xOffset), int16_t(yOffset), kUnit, kUnit, kUnit, kUnit};
    SetVectorShape(&mGraphic.shape);
    w.vectorPlacement = placement;
    CalculateVectorScale(placement, mapping);

    const int16_t colourSet = mGraphic.ColourSet();
    const uint16_t progress = mGraphic.progress;
    uint16_t result = 0;
    uint16_t number = mHeader.itemCount;
    GraphicItemData item;
    // number counts the items left, this one included. Items above progress are still read,
    // without a path, because the next offset is known only after reading: with 10 items and
    // progress 3, seven are passed over and three drawn.
    for (; number >= 1; --number) {
        const bool draw = number <= progress;
        result = mReader(nullptr, &item, draw ? &ThePathWorkspace() : nullptr, data, colourSet, false);
        if (result)
            break;
        // A Psd pass ends by putting the cursor back to its start, and 0 then marks the draw as
        // complete.
        if (item.AtStart()) {
            number = 0;
            break;
        }
        if (draw && (result = DoGraphicItem(item, mapping)) != 0)
            break;
    }
    // After an error number still includes the failed item, so the next draw takes up there.
    mGraphic.progress = number;
    return result;
}

} // namespace

uint16_t GetGraphicData(GraphicData* data, std::span<const uint8_t> graphic, uint16_t typeId,
                        int16_t colourSet, bool scan)
{
    *data = GraphicData{};
    if (GraphicTypes::IsBitmap(typeId))
        return 0;
    return ReaderFor(typeId)(data, nullptr, nullptr, graphic, colourSet, scan);
}

int16_t GetGraphicClass(std::span<const uint8_t> graphic, uint16_t typeId)
{
    switch (typeId) {
    case 228:
    case 230:
    case 232:
    case 234:
        return -9;
    case 235:
    case 236:
        return -4;
    case 237:
        return -10;
    default:
        break;
    }
    if (typeId >= 226 && typeId <= 237)
        return -3;
    const bool inBitmapRange = typeId >= 226 && typeId <= 252;
    GraphicData data;
    // Ids 238 to 252 give an empty header with result 0. So 245 with data goes on to the mask test
    // and gives 42, while without data it gives 43.
    if (!graphic.empty() && GetGraphicData(&data, graphic, typeId, 0, typeId < 226 || typeId > 255) == 0) {
        if ((typeId >= 238 && typeId <= 244) || typeId == 246)
            return 43;
        // The mask covers classes 2 to 16, so a graphic using only classes 0, 1 and 17 gives 42.
        if ((data.colorMask & 0x1FFFC) == 0)
            return 42;
    }
    return inBitmapRange ? 43 : 41;
}

uint16_t DaptypeDrawGraphic(DapGraphic* graphic, const void*) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        if (!graphic || graphic->graphicData.empty())
            return TYPERESULT_NOTHING_TO_DRAW;
        if (GraphicTypes::IsBitmap(graphic->typeId)) {
            CReportError::ReportError("RividOri/Source/DrawEngine/DapType/GRAPHIC", __LINE__);
            return 0;
        }
        return Typegraphic(*graphic).Draw();
    });
}

// The bound comes from the placement alone; the graphic's bytes, shape and cell play no part.
// graphic must not be null.
uint16_t DaptypeBoundGraphic(Rect* rect, const DapGraphic* graphic) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        Calclib::BoundPlacement(rect, graphic->placement);
        return 0;
    });
}

uint16_t DaptypeGetGraphicData(GraphicData* data, std::span<const uint8_t> graphic, uint16_t typeId,
                               int16_t colourSet, bool scan) noexcept
{
    return DAPTYPE_GUARD([&] { return GetGraphicData(data, graphic, typeId, colourSet, scan); });
}

namespace {

// Compares address and length, not content: an equal copy elsewhere counts as new data, and bytes
// changed in place go unnoticed.
bool SameData(const DapGraphic& a, const DapGraphic& b)
{
    return a.graphicData.data() == b.graphicData.data() && a.graphicData.size() == b.graphicData.size();
}

uint16_t ColourLevel(const DapGraphic& oldGraphic, const DapGraphic& newGraphic)
{
    uint16_t level = oldGraphic.colorWord == newGraphic.colorWord ? 0 : kLevelEverything;
    if (!(oldGraphic.colorWord & DapGraphic::kMapThroughTable))
        return level;
    const bool newMaps = (newGraphic.colorWord & DapGraphic::kMapThroughTable) != 0;
    const auto entry = [](const DapGraphic& g, int i) {
        return std::size_t(i) < g.colorTable.size() ? g.colorTable[std::size_t(i)]
                                                    : DapGraphic::ColourTableEntry{};
    };
    for (int i = kTableClasses - 1; i >= 0; --i) {
        const DapGraphic::ColourTableEntry before = entry(oldGraphic, i);
        // When the new record no longer maps, each entry counts as changed. Whole 4-byte entries
        // are compared, but the old code byte alone picks the level: a changed entry whose code
        // was 0 ends the search with the stronger one. Entries past a table's end count as zeros.
        if (newMaps && before == entry(newGraphic, i))
            continue;
        if (before[0] == 0)
            return kLevelRechart;
        level = kLevelEverything;
    }
    return level;
}

uint16_t UpdateLevel(const DapGraphic& oldGraphic, const DapGraphic& newGraphic)
{
    if (!(oldGraphic.placement == newGraphic.placement) || !SameData(oldGraphic, newGraphic) ||
        oldGraphic.mirror != newGraphic.mirror || !(oldGraphic.shape == newGraphic.shape) ||
        oldGraphic.cell != newGraphic.cell)
        return kLevelRechart;
    if (oldGraphic.ColourSet() == newGraphic.ColourSet())
        return 0;
    GraphicData before, after;
    GetGraphicData(&before, oldGraphic.graphicData, oldGraphic.typeId, oldGraphic.ColourSet(), true);
    GetGraphicData(&after, newGraphic.graphicData, newGraphic.typeId, newGraphic.ColourSet(), true);
    // The stronger level applies when the old set used class 0 and the new one does not. The masks
    // are filled only because both reads above ask for a scan.
    return (before.colorMask & 1) && !(after.colorMask & 1) ? kLevelRechart : kLevelEverything;
}

} // namespace

uint16_t DaptypeUpdateGraphic(DapGraphic* oldGraphic, const DapGraphic* newGraphic) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        if (!SameData(*oldGraphic, *newGraphic)) {
            oldGraphic->progress = kLevelRechart;
            return 0;
        }
        // The maximum keeps pending work: a draw stopped with 5 items left stays at 5 when nothing
        // changed, and a change of the colour word lifts it to at least 0xFFFC.
        oldGraphic->progress = std::max({oldGraphic->progress, ColourLevel(*oldGraphic, *newGraphic),
                                         UpdateLevel(*oldGraphic, *newGraphic)});
        return 0;
    });
}
