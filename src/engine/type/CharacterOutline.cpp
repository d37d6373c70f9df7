#include "engine/type/CharacterOutline.h"

#include <algorithm>
#include <array>

#include "engine/core/Calclib.h"
#include "engine/outline/PathBuilding.h"
#include "engine/outline/VectorMapping.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/type/TypeLayout.h"

namespace {

constexpr int32_t kRotationScale = 11584; // of 16384: a rotated em still fits its box
constexpr int32_t kCenter = 0x7FFF;
// Angles of the wacky style, by character index mod 15.
constexpr std::array<uint16_t, 15> kWackyAngles = {0,     2048, 63488, 4096, 61440, 1024, 64512, 3072,
                                                   62464, 1536, 64000, 2560, 62976, 512,  65024};
constexpr std::array<int32_t, 2> kStaggeredOffsets = {0, 255};

uint16_t Clamp(int64_t v)
{
    return uint16_t(std::clamp<int64_t>(v, 0, 65535));
}

int32_t Threequarters(int32_t v)
{
    return v * 3 / 4;
}

template <class F> void ForEachVertex(Outline& path, F&& f)
{
    for (uint16_t k = 0; k < path.count; ++k) {
        int64_t x = path.x[k], y = path.y[k];
        f(x, y);
        path.x[k] = Clamp(x);
        path.y[k] = Clamp(y);
    }
}

// Twice the signed area of the first contour: its winding sign.
int16_t ContourOrientation(const Outline& path, uint16_t first, uint16_t count)
{
    int64_t area = 0;
    for (uint16_t k = 0; k < count; ++k) {
        const uint16_t a = uint16_t(first + k), b = uint16_t(first + (k + 1) % count);
        area += int64_t(path.x[a]) * path.y[b] - int64_t(path.x[b]) * path.y[a];
    }
    return area > 0 ? 1 : area < 0 ? -1 : 0;
}

// The box the cut-out character is knocked out of, wound against the character.
uint16_t AppendCutoutBox(Outline& path, int32_t width, int32_t height)
{
    if (path.orientation == 0 && path.count > 0)
        path.orientation = ContourOrientation(path, 0, path.count);
    static Outline box;
    BuildPathStart(&box);
    const uint16_t w = Clamp(width), h = Clamp(height);
    const bool reversed = path.orientation > 0; // the plain box winds positively
    const uint16_t xs[4] = {0, w, w, 0};
    const uint16_t ys[4] = {0, 0, h, h};
    for (int k = 0; k < 4; ++k) {
        const int j = reversed ? (4 - k) % 4 : k;
        box.x[std::size_t(k)] = xs[j];
        box.y[std::size_t(k)] = ys[j];
    }
    box.count = 4;
    box.commands[0] = Outline::kLastBit | Outline::kMoveBit | Outline::kStraightBit | 3;
    box.commandCount = 1;
    box.contours = 1;
    return BuildPathAppend(&path, box);
}

// A box that starts before the source moves the path back by up to its blank margin, so that the
// ink keeps its place.
// The box loses the cut part and the coordinates are rescaled to what remains.
void ShiftIntoSource(int16_t* start, int16_t* extent, int16_t* box, int32_t inkStart,
                     std::array<uint16_t, Outline::kMaxVertices>& coordinates, uint16_t count)
{
    if (*start >= 0 || *box <= 0)
        return;
    const int32_t cut = std::min<int32_t>(-*start, inkStart * *box / 65536);
    if (cut <= 0 || cut >= *box)
        return;
    const int64_t offset = int64_t(cut) * 65536 / *box;
    for (uint16_t k = 0; k < count; ++k)
        coordinates[k] = Clamp((coordinates[k] - offset) * *box / (*box - cut));
    *start = int16_t(*start + cut);
    *extent = int16_t(*extent - cut);
    *box = int16_t(*box - cut);
}

// A box reaching past the source's far edge drops its blank end, so that the ink keeps its scale.
void CropToSource(int16_t start, int16_t* box, int32_t inkEnd, int32_t source,
                  std::array<uint16_t, Outline::kMaxVertices>& coordinates, uint16_t count)
{
    if (*box <= 0 || start + *box <= source)
        return;
    const int32_t inked = int32_t((int64_t(inkEnd) * *box + 65535) / 65536);
    const int32_t keep = std::max(source - start, inked);
    if (keep <= 0 || keep >= *box)
        return;
    for (uint16_t k = 0; k < count; ++k)
        coordinates[k] = Clamp(int64_t(coordinates[k]) * *box / keep);
    *box = int16_t(keep);
}

void PreparePathForMapping(MappingData* m)
{
    Outline& path = ThePathWorkspace();
    const VectorWorkspace& w = TheVectorWorkspace();
    InkBox ink = PathInkBox();
    ShiftIntoSource(&m->x, &m->width, &m->boxWidth, ink.left, path.x, path.count);
    ShiftIntoSource(&m->y, &m->height, &m->boxHeight, ink.top, path.y, path.count);
    ink = PathInkBox();
    CropToSource(m->x, &m->boxWidth, ink.right, w.vectorSourceWidth, path.x, path.count);
    CropToSource(m->y, &m->boxHeight, ink.bottom, w.vectorSourceHeight, path.y, path.count);
}

// The foundry's outline into the path workspace, with the style modifiers applied.
uint16_t BuildCharPath(uint16_t command, int16_t i)
{
    Outline& path = ThePathWorkspace();
    BuildPathStart(&path);
    if (const uint16_t result = Forge(command, &path, i, 0))
        return result;
    return ModifyThePath(i);
}

} // namespace

bool NeedsRawHeights()
{
    const Typemessage& m = TheTypeLayout().message;
    return m.rotation != 0 ||
           (m.style & (TypeStyle::kWacky | TypeStyle::kRolling | TypeStyle::kStaggered | TypeStyle::kCutout));
}

void InitializeStyleModifiers(int32_t rawSmallestY, int32_t rawLargestY)
{
    TypeLayout& l = TheTypeLayout();
    const Typemessage& m = l.message;
    int32_t h = rawLargestY - rawSmallestY;
    int32_t b = rawSmallestY;
    if (m.style & TypeStyle::kCutout) {
        h = Threequarters(h);
        l.cutoutStyleOffsetX = h / 8;
        l.cutoutStyleOffsetY = h / 8 - Threequarters(b);
        l.cutoutStyleBottomY = h + 2 * (h / 8);
        b = Threequarters(b);
    }
    if (m.rotation != 0 || (m.style & (TypeStyle::kWacky | TypeStyle::kRolling))) {
        l.rotationStylePivotY = h / 2 + b + l.cutoutStyleOffsetY;
        h = h * kRotationScale / 16384;
    }
    if (m.style & TypeStyle::kStaggered)
        l.staggeredStyleMaxOffsetY = Threequarters(h) / 6;
}

int32_t ModifiersHeightScale(int32_t h)
{
    const Typemessage& m = TheTypeLayout().message;
    if (m.style & TypeStyle::kCutout)
        h = Threequarters(h);
    if (m.rotation != 0 || (m.style & (TypeStyle::kWacky | TypeStyle::kRolling)))
        h = h * kRotationScale / 16384;
    if (m.style & (TypeStyle::kItalic | TypeStyle::kStaggered))
        h = Threequarters(h);
    return h;
}

InkBox PathInkBox()
{
    const Outline& path = ThePathWorkspace();
    InkBox box{65535, 65535, -1, -1};
    for (uint16_t k = 0; k < path.count; ++k) {
        box.left = std::min<int32_t>(box.left, path.x[k]);
        box.right = std::max<int32_t>(box.right, path.x[k]);
        box.top = std::min<int32_t>(box.top, path.y[k]);
        box.bottom = std::max<int32_t>(box.bottom, path.y[k]);
    }
    return box;
}

uint16_t ModifyThePath(int16_t i)
{
    const TypeLayout& l = TheTypeLayout();
    const uint16_t style = l.message.style;
    Outline& path = ThePathWorkspace();
    if (path.count == 0)
        return 0;
    InkBox ink = PathInkBox();
    if (style & TypeStyle::kHorizontalFlip) {
        ForEachVertex(path, [&](int64_t& x, int64_t&) { x = ink.right - x; });
        path.orientation = int16_t(-path.orientation);
    }
    // Balloon messages read the vertical flip as their stagger: their letters stay upright.
    const bool balloon = l.message.recipe.family == EffectData::kBalloon;
    if ((style & TypeStyle::kVerticalFlip) && !balloon) {
        ForEachVertex(path, [&](int64_t&, int64_t& y) { y = ink.bottom - y; });
        path.orientation = int16_t(-path.orientation);
    }
    if (style & TypeStyle::kCutout) {
        ink = PathInkBox();
        const int32_t left = Threequarters(ink.left);
        ForEachVertex(path, [&](int64_t& x, int64_t& y) {
            x = Threequarters(int32_t(x)) + l.cutoutStyleOffsetX - left;
            y = Threequarters(int32_t(y)) + l.cutoutStyleOffsetY;
        });
        const int32_t width = Threequarters(ink.right - ink.left) + 2 * l.cutoutStyleOffsetX;
        if (const uint16_t result = AppendCutoutBox(path, width, l.cutoutStyleBottomY))
            return result;
    }
    const bool rotating = l.message.rotation != 0 || (style & (TypeStyle::kWacky | TypeStyle::kRolling));
    if (rotating) {
        uint16_t angle = l.message.rotation;
        if (style & TypeStyle::kWacky)
            angle = uint16_t(angle + kWackyAngles[std::size_t(i % 15)]);
        if (style & TypeStyle::kRolling)
            angle = uint16_t(angle + i * 4096);
        ink = PathInkBox();
        const int64_t pivotX = ink.right / 2;
        const int64_t pivotY = std::max<int64_t>(ink.bottom / 2, l.rotationStylePivotY);
        const int64_t c = Calclib::Cos(angle), s = Calclib::Sin(angle);
        ForEachVertex(path, [&](int64_t& x, int64_t& y) {
            const int64_t dx = x - pivotX, dy = y - pivotY;
            // Clockwise as seen on a y-down page, scaled so that the em's diagonal fits.
            x = kCenter + (dx * c - dy * s) / 16384 * kRotationScale / 16384;
            y = kCenter + (dx * s + dy * c) / 16384 * kRotationScale / 16384;
        });
    }
    if (style & (TypeStyle::kItalic | TypeStyle::kStaggered))
        ForEachVertex(path, [](int64_t& x, int64_t& y) {
            x = Threequarters(int32_t(x));
            y = Threequarters(int32_t(y));
        });
    if (style & TypeStyle::kItalic) // slanted by a quarter of the height, leaning right
        ForEachVertex(path, [](int64_t& x, int64_t& y) { x += (65535 - y) / 4; });
    if (style & TypeStyle::kStaggered) {
        const int64_t dy = kStaggeredOffsets[std::size_t(i & 1)] * l.staggeredStyleMaxOffsetY / 256;
        ForEachVertex(path, [&](int64_t&, int64_t& y) { y += dy; });
    }
    return 0;
}

uint16_t Build64KCharPath(int16_t i)
{
    return BuildCharPath(Foundry::kOutline, i);
}

uint16_t BuildMeasuringCharPath(int16_t i)
{
    return BuildCharPath(Foundry::kMeasuringOutline, i);
}

MappingData PrepareCellMapping(const DrawingData& cell)
{
    MappingData mapping = CellMapping(cell);
    PreparePathForMapping(&mapping);
    CalculateVectorScale(TheVectorWorkspace().vectorPlacement, mapping);
    return mapping;
}

MappingData CellMapping(const DrawingData& cell)
{
    MappingData m = cell.mapping;
    m.x = int16_t(m.x - cell.clipX);
    m.y = int16_t(m.y - cell.clipY);
    m.width = int16_t(m.width + cell.clipX);
    m.height = int16_t(m.height + cell.clipY);
    return m;
}

uint16_t DoChar(const DrawingData& cell, const uint32_t* colours, uint32_t brush)
{
    if (colours && colours[0] == 0 && colours[1] == 0)
        return 0;
    if (const uint16_t result = Build64KCharPath(cell.index))
        return result;
    if (ThePathWorkspace().count == 0)
        return 0;
    return DoMapThePath(PrepareCellMapping(cell), colours, brush);
}

void SetCharMappingSource()
{
    const TypeLayout& l = TheTypeLayout();
    VectorWorkspace& w = TheVectorWorkspace();
    w.vectorSourceWidth = Clamp(int32_t(l.chart.header.width) + l.marginLeft + l.marginRight);
    w.vectorSourceHeight = Clamp(int32_t(l.chart.header.height) + l.marginTop + l.marginBottom);
}
