#include "engine/render/EffectFamilies.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Calclib.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/device/DrawLibrary.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/PathBuilding.h"
#include "engine/outline/PathOutput.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorMapping.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/outline/WrapTables.h"
#include "engine/render/FamilyDrawing.h"
#include "engine/render/PlainFamily.h"
#include "engine/type/CharacterOutline.h"
#include "engine/type/MessageChart.h"
#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

namespace {

constexpr int kMaxSweepSteps = 32;

const DrawingState& State()
{
    return TheDrawingState();
}

uint16_t Stages()
{
    return RecipeStages();
}

const uint32_t* FaceColours()
{
    return TheTypeLayout().recipeColors;
}

bool GeometryChanged(const Typemessage& n)
{
    const EffectData& o = TheTypeLayout().message.recipe;
    return o.depth != n.recipe.depth || o.direction != n.recipe.direction;
}

// Raises the open message's progress to a full redraw.
void RedrawAll()
{
    Typemessage& m = TheTypeLayout().message;
    m.progress = int16_t(std::max(m.Progress(), Typemessage::kRedrawAll));
}

uint16_t StageCountLevel(const Typemessage& n)
{
    return std::max<uint16_t>(n.recipe.stages, 1) != Stages() ? Typemessage::kRechart : 0;
}

// A changed offset re-charts a message kept inside its placement, else redraws it whole.
uint16_t OffsetLevel(const Typemessage& n, bool changed)
{
    if (const uint16_t level = StageCountLevel(n))
        return level;
    if (changed) {
        if (n.style & TypeStyle::kKeepInside)
            return Typemessage::kRechart;
        RedrawAll();
    }
    return 0;
}

// The colours of a layer pass: the face in the last pass, the layers from the farthest.
std::array<uint32_t, 2> LayerColours(uint16_t pass, uint16_t passes)
{
    if (passes < 4 || pass == passes)
        return {SurfaceColour(uint16_t(2 + 2 * (passes - pass))),
                SurfaceColour(uint16_t(3 + 2 * (passes - pass)))};
    return {SurfaceColour(uint16_t(passes + 3 - pass)), SurfaceColour(uint16_t(passes + 3))};
}

DeviceTransform Translate(int32_t dx, int32_t dy)
{
    return [dx, dy](int32_t& x, int32_t& y) {
        x += dx;
        y += dy;
    };
}

// A vertex pulled toward (cx, cy) to the scale (of 16384).
DeviceTransform ScaleToward(int32_t cx, int32_t cy, int32_t scale)
{
    return [=](int32_t& x, int32_t& y) {
        x = cx + (x - cx) * scale / 16384;
        y = cy + (y - cy) * scale / 16384;
    };
}

int32_t PolylistBottom()
{
    const Outline& poly = ThePolylist();
    int32_t bottom = -32768;
    for (uint16_t k = 0; k < poly.count; ++k)
        bottom = std::max<int32_t>(bottom, poly.MappedY()[k]);
    return bottom;
}

} // namespace

// Strata

uint16_t StrataFamily::Parameters() const
{
    return PlainFamily().Parameters();
}

uint16_t StrataFamily::Cell(const DrawingData& cell) const
{
    const uint16_t k = Stages();
    const uint32_t* colours = TheTypeLayout().message.colours;
    const DrawingState& s = State();
    const uint32_t outline = SurfaceColour(uint16_t(k + 2));
    if (!colours || ColorsIdentical(colours + 2, k)) {
        const uint32_t face[2] = {SurfaceColour(2), outline};
        return DrawFace(cell, face, s.outlineBrush);
    }
    MappingData mapping;
    if (const uint16_t result = BuildCellPolylist(cell, &mapping))
        return result;
    CopyPolylistToAlternate();
    const TypeLayout& l = TheTypeLayout();
    // The bands share the chart's ink lines, so that they run on from character to character.
    const int32_t top = cell.mapping.y + l.chart.header.smallestInkY;
    const int32_t height = std::max(1, int32_t(l.chart.header.largestBottom) - l.chart.header.smallestInkY);
    const auto toPath = [&](int32_t sourceY) {
        return uint16_t(std::clamp<int64_t>(
            int64_t(sourceY - mapping.y) * 65536 / std::max<int16_t>(mapping.boxHeight, 1), 0, 65535));
    };
    uint16_t a = 0;
    while (a < k) {
        uint16_t b = a;
        while (b + 1 < k && colours[2 + b + 1] == colours[2 + a])
            ++b;
        const uint16_t low = a == 0 ? 0 : toPath(top + height * a / k);
        const uint16_t high = b + 1 == k ? 0xFFFF : toPath(top + height * (b + 1) / k);
        if (BuildSlicedPolylist(low, high, 0, AddVertex) == 0) {
            const uint32_t band[2] = {colours[2 + a], 0};
            if (const uint16_t result = DrawMappedPolylist(mapping, band, BuildBrushSize(1), nullptr))
                return result;
        }
        a = uint16_t(b + 1);
    }
    if (outline) {
        CopyAlternateToPolylist();
        const uint32_t edge[2] = {0, outline};
        return DrawMappedPolylist(mapping, edge, s.outlineBrush, nullptr);
    }
    return 0;
}

uint16_t StrataFamily::DoLevel(const Typemessage& n) const
{
    if (const uint16_t level = StageCountLevel(n))
        return level;
    const EffectData& o = TheTypeLayout().message.recipe;
    const uint16_t top = o.direction == n.recipe.direction && o.style == n.recipe.style ? 1 : 0;
    const uint16_t k = Stages();
    return NewColorsDoLevel(n.colours, top, uint16_t(k + 3), 0, uint16_t(k + 1), uint16_t(k + 2), 1, 1);
}

// Outlines

uint16_t OutlinesFamily::Parameters() const
{
    TypeLayout& l = TheTypeLayout();
    const uint16_t k = Stages();
    if (!AnyPainted(3, uint16_t(k + 2)))
        return 0;
    const uint8_t style = l.message.recipe.style;
    uint32_t d = uint32_t(l.message.outlineWidth) * (2 * k - 1);
    if (style == 2)
        d += l.message.outlineWidth;
    d = std::min<uint32_t>(d, 0xFFFF);
    if (style == 1 || style == 2) {
        // The outlines overlap instead of spreading the letters.
        l.gapDx = style == 2 ? -TypesetXScale(1638) : 0;
        l.gapDx -= TypesetXScale(int32_t(d)) & ~1;
        l.spacevalDx = 0;
    }
    return uint16_t(d);
}

void OutlinesFamily::PreDraw() const
{
    TheDrawingState().passCount = uint16_t(Stages() + (TheTypeLayout().message.recipe.style == 2 ? 1 : 0));
}

uint16_t OutlinesFamily::Cell(const DrawingData& cell) const
{
    const DrawingState& s = State();
    const uint16_t k = Stages();
    const bool wide = TheTypeLayout().message.recipe.style == 2;
    const uint16_t p = std::min<uint16_t>(s.pass, k);
    const uint32_t outline = SurfaceColour(uint16_t(k - p + 3));
    const bool last = s.pass == s.passCount;
    if (!last && s.pass > 1 && outline == SurfaceColour(uint16_t(k - p + 4)))
        return 0;
    const uint16_t c = uint16_t(wide ? 2 * (k - s.pass + 1) : 2 * (k - p) + 1);
    const uint32_t brush = BrushAtLeast(BuildMessageBrush(uint16_t(std::min<uint32_t>(
                                            uint32_t(c) * TheTypeLayout().message.outlineWidth, 0xFFFF))),
                                        uint16_t(wide ? c + 1 : c));
    const uint32_t colours[2] = {last ? FaceColours()[0] : 0, last && wide ? SurfaceColour(3) : outline};
    return DrawFace(cell, colours, brush);
}

bool OutlinesFamily::Bounds(Rect* rect) const
{
    const bool wide = TheTypeLayout().message.recipe.style == 2;
    const int32_t grow = Stages() - (wide ? 0 : 1);
    if (Stages() + (wide ? 1 : 0) == 1 || grow <= 0)
        return false;
    rect->left = int16_t(rect->left - grow);
    rect->top = int16_t(rect->top - grow);
    rect->right = int16_t(rect->right + grow);
    rect->bottom = int16_t(rect->bottom + grow);
    return true;
}

uint16_t OutlinesFamily::DoLevel(const Typemessage& n) const
{
    const uint16_t k = Stages();
    if (std::max<uint16_t>(n.recipe.stages, 1) != k || n.recipe.style != TheTypeLayout().message.recipe.style)
        return Typemessage::kRechart;
    const uint16_t top = uint16_t(k + (n.recipe.style == 2 ? 1 : 0));
    return NewColorsDoLevel(n.colours, top, uint16_t(k + 3), 1, 1, 3, 1, k);
}

// Balloon

namespace {

// The fixed balloon artwork in a 4096 box: the balloon, its string and its glint.
struct BalloonPoint
{
    int16_t x, y;
};
constexpr std::array<BalloonPoint, 22> kBalloon = {
    {{976, 2192},  {896, 2304},  {896, 2304}, {816, 2192}, {800, 2016},  {704, 1840},
     {464, 1696},  {128, 1488},  {0, 1232},   {0, 896},    {0, 448},     {384, 0},
     {896, 0},     {1408, 0},    {1792, 416}, {1792, 896}, {1792, 1264}, {1664, 1488},
     {1328, 1696}, {1088, 1840}, {992, 2016}, {976, 2192}}};
constexpr std::array<BalloonPoint, 14> kString = {{{896, 2256},
                                                   {784, 2304},
                                                   {720, 2384},
                                                   {640, 2368},
                                                   {608, 2288},
                                                   {768, 2176},
                                                   {896, 2256},
                                                   {1040, 2176},
                                                   {1136, 2240},
                                                   {1136, 2352},
                                                   {1088, 2384},
                                                   {992, 2288},
                                                   {896, 2256},
                                                   {896, 3568}}};
constexpr int16_t kBalloonWidth = 112;
constexpr int16_t kBalloonBottom = 223;
// The artwork's units per chart unit; its box is the balloon's cell, so that nothing is squeezed.
constexpr int16_t kArtworkUnits = 16;
constexpr int16_t kBalloonBoxWidth = (kBalloonWidth + 1) * kArtworkUnits;
constexpr int16_t kBalloonBoxHeight = (kBalloonBottom + 1) * kArtworkUnits;

// Curves from the first point; a trailing straight run of lines after them.
uint16_t BuildBalloonPath(const BalloonPoint* points, std::size_t curves, std::size_t lines)
{
    Outline& path = ThePathWorkspace();
    BuildPathStart(&path);
    BuildPathOrigin(0, 0);
    BuildPathExtents(kBalloonBoxWidth, kBalloonBoxHeight);
    uint16_t result = BuildPathMoveTo(&path, points[0].x, points[0].y);
    std::size_t k = 1;
    for (std::size_t c = 0; c < curves && !result; ++c, k += 3)
        result = BuildPathCurveTo(&path, points[k].x, points[k].y, points[k + 1].x, points[k + 1].y,
                                  points[k + 2].x, points[k + 2].y);
    for (std::size_t l = 0; l < lines && !result; ++l, ++k)
        result = BuildPathLineTo(&path, points[k].x, points[k].y, 0);
    return result ? result : BuildPathEnd(&path);
}

// The glint: a small rounded highlight high on the balloon's left.
uint16_t BuildGlintPath()
{
    Outline& path = ThePathWorkspace();
    BuildPathStart(&path);
    BuildPathOrigin(0, 0);
    BuildPathExtents(kBalloonBoxWidth, kBalloonBoxHeight);
    uint16_t result = BuildPathMoveTo(&path, 352, 640);
    if (!result)
        result = BuildPathArcTo(&path, 416, 544, 96, 160, 0x8000, 0x8000);
    return result ? result : BuildPathEnd(&path);
}

} // namespace

uint16_t BalloonFamily::Parameters() const
{
    TypeLayout& l = TheTypeLayout();
    for (Chartcell& c : l.chart.cells) {
        if (c.width)
            c.width = kBalloonWidth;
        c.bottom = kBalloonBottom;
    }
    const bool staggered = l.message.charCount > 1 && (l.message.style & TypeStyle::kVerticalFlip);
    l.rowHeight = l.pointsizeHeight = staggered ? 256 : 224;
    l.rowDy = uint16_t(uint32_t(l.rowHeight) * l.message.lineSpacing / 1024);
    l.spaceDx /= 2;
    l.chart.header.bottomLine = kBalloonBottom;
    l.chart.header.largestBottom = kBalloonBottom;
    l.chart.header.smallestInkY = 0;
    l.chart.header.widestCharacter = kBalloonWidth;
    return SurfaceColour(10) ? uint16_t(l.message.outlineWidth / 4) : 0;
}

void BalloonFamily::PreDraw() const
{
    TheTypeLayout().recipeColors[3] = SurfaceColour(11);
}

uint16_t BalloonFamily::Cell(const DrawingData& cell) const
{
    const TypeLayout& l = TheTypeLayout();
    const DrawingState& s = State();
    MappingData box{cell.mapping.x,     cell.mapping.y,    kBalloonWidth + 1,
                    kBalloonBottom + 1, kBalloonWidth + 1, kBalloonBottom + 1};
    if (l.message.charCount > 1 && (l.message.style & TypeStyle::kVerticalFlip) && (cell.index & 1))
        box.y = int16_t(box.y + 32);
    CalculateVectorScale(TheVectorWorkspace().vectorPlacement, box);
    const uint32_t brush = s.outlineBrush;
    if (const uint16_t result = BuildBalloonPath(kBalloon.data(), 7, 0))
        return result;
    const uint32_t balloon[2] = {SurfaceColour(uint16_t(4 + s.drawnCellCount % 6)), SurfaceColour(10)};
    if (const uint16_t result = DoMapThePath(box, balloon, brush))
        return result;
    if (const uint16_t result = BuildBalloonPath(kString.data(), 4, 1))
        return result;
    const uint32_t string[2] = {0, SurfaceColour(11)};
    if (const uint16_t result = DoMapThePath(box, string, BuildBrushSize(1)))
        return result;
    // The character sits in the balloon's round, shrunk to fit it.
    if (const uint16_t result = Build64KCharPath(cell.index))
        return result;
    const InkBox ink = PathInkBox();
    if (!ink.IsEmpty()) {
        const int32_t side = std::max(ink.right - ink.left, ink.bottom - ink.top) + 1;
        Outline& path = ThePathWorkspace();
        for (uint16_t k = 0; k < path.count; ++k) {
            path.x[k] =
                uint16_t(int64_t(path.x[k] - ink.left + (side - (ink.right - ink.left)) / 2) * 65535 / side);
            path.y[k] =
                uint16_t(int64_t(path.y[k] - ink.top + (side - (ink.bottom - ink.top)) / 2) * 65535 / side);
        }
        const MappingData letter{int16_t(box.x + 20), int16_t(box.y + 20), 73, 73, 72, 72};
        CalculateVectorScale(TheVectorWorkspace().vectorPlacement, letter);
        if (const uint16_t result =
                DoMapThePath(letter, FaceColours(), BuildMessageBrush(uint16_t(l.message.outlineWidth / 2))))
            return result;
    }
    if (const uint16_t result = BuildGlintPath())
        return result;
    CalculateVectorScale(TheVectorWorkspace().vectorPlacement, box);
    const uint32_t glint[2] = {SurfaceColour(12), SurfaceColour(13)};
    return DoMapThePath(box, glint, BuildBrushSize(1));
}

uint16_t BalloonFamily::DoLevel(const Typemessage& n) const
{
    return NewColorsDoLevel(n.colours, 1, 14, 0, 12, 10, 1, 1);
}

// Shadows

uint16_t ShadowFamily::Parameters() const
{
    return SurfaceColour(3) ? TheTypeLayout().message.outlineWidth : 0;
}

void ShadowFamily::PreDraw() const
{
    if (mFloating)
        TheDrawingState().passCount = 2;
}

uint16_t ShadowFamily::Cell(const DrawingData& cell) const
{
    const DrawingState& s = State();
    const TypeLayout& l = TheTypeLayout();
    const bool shadowPass = mFloating ? s.pass == 1 : true;
    if (shadowPass) {
        MappingData mapping;
        if (const uint16_t result = BuildCellPolylist(cell, &mapping))
            return result;
        MapThePolylist(mapping);
        int32_t base = PolylistBottom();
        if (mFloating) {
            Rect bounds;
            Calclib::BoundPlacement(&bounds, l.recipePlacement);
            base = bounds.bottom - 1;
        }
        const uint16_t direction = l.message.recipe.direction;
        const int64_t fx = int64_t(l.message.recipe.depth) * Calclib::Cos(direction) / 16384;
        const int64_t fy = int64_t(l.message.recipe.depth) * Calclib::Sin(direction) / 16384;
        Outline& poly = ThePolylist();
        for (uint16_t k = 0; k < poly.count; ++k) {
            const int64_t h = base - poly.MappedY()[k];
            poly.MappedX()[k] =
                int16_t(std::clamp<int64_t>(poly.MappedX()[k] + h * fx / 16384, -32768, 32767));
            poly.MappedY()[k] = int16_t(std::clamp<int64_t>(base - h * fy / 16384, -32768, 32767));
        }
        const uint32_t shadow[2] = {SurfaceColour(4), FaceColours()[1] ? SurfaceColour(4) : 0};
        if (const uint16_t result = DrawThePolylist(shadow, s.outlineBrush))
            return result;
        if (mFloating)
            return 0;
    }
    return DrawFace(cell, FaceColours(), s.outlineBrush);
}

bool ShadowFamily::Bounds(Rect* rect) const
{
    if (!mFloating)
        return false;
    const EffectData& r = TheTypeLayout().message.recipe;
    const int32_t height = rect->Height();
    Offset2D o;
    o.x = int32_t(int64_t(height) * r.depth / 16384 * Calclib::Cos(r.direction) / 16384);
    o.y = -int32_t(int64_t(height) * r.depth / 16384 * Calclib::Sin(r.direction) / 16384);
    ExpandBoundsFor2D(rect, o);
    return o.x != 0 || o.y != 0;
}

uint16_t ShadowFamily::DoLevel(const Typemessage& n) const
{
    const uint16_t k = Stages();
    if (GeometryChanged(n)) {
        if (!mFloating || (n.style & TypeStyle::kKeepInside))
            return Typemessage::kRechart;
        return Typemessage::kRedrawAll;
    }
    const bool sameStages = std::max<uint16_t>(n.recipe.stages, 1) == k;
    if (mFloating)
        return NewColorsDoLevel(n.colours, sameStages ? 2 : 0, uint16_t(k + 4), 2, k, 3, 1, 1);
    return NewColorsDoLevel(n.colours, sameStages ? 1 : 0, uint16_t(k + 4), 0, uint16_t(k + 2), 3, 1, 1);
}

// Layer

uint16_t LayerFamily::Parameters() const
{
    const uint16_t k = Stages();
    const bool painted = k == 2 ? (SurfaceColour(3) || SurfaceColour(5) || SurfaceColour(7))
                                : (SurfaceColour(3) || SurfaceColour(uint16_t(k + 4)));
    return painted ? TheTypeLayout().message.outlineWidth : 0;
}

void LayerFamily::PreDraw() const
{
    TheDrawingState().passCount = uint16_t(Stages() + 1);
}

uint16_t LayerFamily::Cell(const DrawingData& cell) const
{
    const DrawingState& s = State();
    const std::array<uint32_t, 2> colours = LayerColours(s.pass, s.passCount);
    if (s.pass == s.passCount)
        return DrawFace(cell, colours.data(), s.outlineBrush);
    const Offset2D o = Calculate2DOffsets();
    const int32_t steps = s.passCount - s.pass;
    const int32_t span = std::max(1, s.passCount - 1);
    return DrawCellTransformed(cell, colours.data(), s.outlineBrush,
                               Translate(o.x * steps / span, o.y * steps / span));
}

bool LayerFamily::Bounds(Rect* rect) const
{
    const Offset2D o = Calculate2DOffsets();
    ExpandBoundsFor2D(rect, o);
    return o.x != 0 || o.y != 0;
}

uint16_t LayerFamily::DoLevel(const Typemessage& n) const
{
    if (const uint16_t level = OffsetLevel(n, GeometryChanged(n)))
        return level;
    const uint16_t k = Stages();
    if (k == 2)
        return NewColorsDoLevel(n.colours, uint16_t(k + 1), 8, 2, 2, 3, 2, 3);
    return NewColorsDoLevel(n.colours, uint16_t(k + 1), uint16_t(k + 5), 1, 2, 3, uint16_t(k + 1), 2);
}

// Block

uint16_t BlockFamily::Parameters() const
{
    return SurfaceColour(3) || SurfaceColour(uint16_t(Stages() + 4)) ? TheTypeLayout().message.outlineWidth
                                                                     : 0;
}

void BlockFamily::PreDraw() const
{
    TypeLayout& l = TheTypeLayout();
    DrawingState& s = TheDrawingState();
    s.passCount = 2;
    l.recipeColors[3] = SurfaceColour(uint16_t(Stages() + 4));
    if (l.recipeColors[3] && l.recipeColors[1] == 0)
        l.recipeColors[1] = l.recipeColors[0];
    const int16_t direction = int16_t(l.message.recipe.direction);
    s.xProgression = int16_t(int16_t(direction + 0x4000 - l.message.placement.skew) < 0 ? -1 : 1);
    s.yProgression = int16_t(direction < 0 ? -1 : 1);
}

uint16_t BlockFamily::Cell(const DrawingData& cell) const
{
    const DrawingState& s = State();
    const TypeLayout& l = TheTypeLayout();
    if (s.pass == 2)
        return DrawFace(cell, l.recipeColors, s.outlineBrush);
    const Offset2D o = Calculate2DOffsets();
    const uint16_t k = Stages();
    MappingData mapping;
    if (const uint16_t result = BuildCellPolylist(cell, &mapping))
        return result;
    CopyPolylistToAlternate();
    // Swept from the back: filled copies along the offset, banded by stage; only the back copy is
    // outlined, which keeps the sweep cheap.
    const int32_t length = std::max(std::abs(o.x), std::abs(o.y));
    const int32_t steps = std::clamp(length / 2, 1, kMaxSweepSteps);
    const uint32_t edge = l.recipeColors[3];
    for (int32_t j = steps; j >= 1; --j) {
        const int32_t stage = std::min<int32_t>(k - 1, (j - 1) * k / steps);
        const uint32_t side = SurfaceColour(uint16_t(4 + stage));
        const uint32_t outline = edge ? edge : (l.recipeColors[1] ? side : 0);
        const uint32_t colours[2] = {side, j == steps ? outline : 0};
        CopyAlternateToPolylist();
        if (const uint16_t result = DrawMappedPolylist(mapping, colours, s.outlineBrush,
                                                       Translate(o.x * j / steps, o.y * j / steps)))
            return result;
    }
    return 0;
}

bool BlockFamily::Bounds(Rect* rect) const
{
    return LayerFamily().Bounds(rect);
}

uint16_t BlockFamily::DoLevel(const Typemessage& n) const
{
    if (const uint16_t level = OffsetLevel(n, GeometryChanged(n)))
        return level;
    const uint16_t k = Stages();
    return NewColorsDoLevel(n.colours, 2, uint16_t(k + 5), 2, uint16_t(k + 1), 3, uint16_t(k + 1), 2);
}

// Perspective

namespace {

struct VanishingPoint
{
    int32_t x = 0, y = 0;
    int32_t centreX = 0, centreY = 0;
};

VanishingPoint PerspectivePoints()
{
    const EffectData& r = TheTypeLayout().message.recipe;
    VanishingPoint v;
    PlacementPoint(0x8000, 0x8000, &v.centreX, &v.centreY);
    PlacementPoint(r.vanishingX, r.vanishingY, &v.x, &v.y);
    if (!(r.style & 0x10)) {
        // Pushed away from the faces by the depth, more the smaller the finish.
        const int64_t b = int64_t(r.depth) * 0x8000 / std::max(1, 0x8000 - r.finish / 2);
        v.x = int32_t(v.centreX + (v.x - v.centreX) * b / 4096);
        v.y = int32_t(v.centreY + (v.y - v.centreY) * b / 4096);
    }
    return v;
}

// The scale (of 16384) of stage s of k toward the vanishing point.
int32_t StageScale(int32_t s, int32_t k)
{
    const EffectData& r = TheTypeLayout().message.recipe;
    const int32_t quarter = r.finish / 4;
    const int32_t d = (0x4000 - quarter) * s / std::max(k, 1);
    if (r.style & 0x40)
        return quarter + d > 0 ? quarter * 16384 / (quarter + d) : 0;
    return 0x4000 - d;
}

} // namespace

uint16_t PerspectiveFamily::Parameters() const
{
    const uint8_t style = TheTypeLayout().message.recipe.style;
    if (style & 1)
        return LayerFamily().Parameters();
    const bool painted = (style & 2) ? AnyPainted(3, uint16_t(Stages() + 4)) : SurfaceColour(3) != 0;
    return painted ? TheTypeLayout().message.outlineWidth : 0;
}

void PerspectiveFamily::PreDraw() const
{
    TypeLayout& l = TheTypeLayout();
    TheDrawingState().passCount = uint16_t(Stages() + 1);
    if ((l.message.recipe.style & 3) && l.recipeColors[1] == 0 && l.outlineRadiusY != 0)
        l.recipeColors[1] = l.recipeColors[0];
}

uint16_t PerspectiveFamily::Cell(const DrawingData& cell) const
{
    const DrawingState& s = State();
    const TypeLayout& l = TheTypeLayout();
    if (s.pass == s.passCount)
        return DrawFace(cell, l.recipeColors, s.outlineBrush);
    const uint16_t k = Stages();
    const int32_t a = s.passCount - s.pass; // the stage, farthest first
    const VanishingPoint v = PerspectivePoints();
    MappingData mapping;
    if (const uint16_t result = BuildCellPolylist(cell, &mapping))
        return result;
    CopyPolylistToAlternate();
    const uint32_t fill = SurfaceColour(uint16_t(a + 3));
    const uint32_t colours[2] = {fill, l.recipeColors[1] ? fill : 0};
    // The solid side of this stage: copies from stage a back to stage a - 1, farthest first.
    const int32_t far = StageScale(a, k), near = StageScale(a - 1, k);
    const int32_t steps = std::clamp((near - far) / 1024, 1, kMaxSweepSteps / 4);
    for (int32_t j = 0; j < steps; ++j) {
        CopyAlternateToPolylist();
        const int32_t scale = far + (near - far) * j / steps;
        const uint32_t step[2] = {colours[0], j == 0 ? colours[1] : 0}; // the farthest copy is outlined
        if (const uint16_t result =
                DrawMappedPolylist(mapping, step, s.outlineBrush, ScaleToward(v.x, v.y, scale)))
            return result;
    }
    return 0;
}

bool PerspectiveFamily::Bounds(Rect* rect) const
{
    const VanishingPoint v = PerspectivePoints();
    const Rect before = *rect;
    rect->left = int16_t(std::min<int32_t>(rect->left, v.x));
    rect->right = int16_t(std::max<int32_t>(rect->right, v.x + 1));
    rect->top = int16_t(std::min<int32_t>(rect->top, v.y));
    rect->bottom = int16_t(std::max<int32_t>(rect->bottom, v.y + 1));
    return !(before == *rect);
}

uint16_t PerspectiveFamily::DoLevel(const Typemessage& n) const
{
    const EffectData& o = TheTypeLayout().message.recipe;
    if (o.style != n.recipe.style || o.vanishingX != n.recipe.vanishingX ||
        o.vanishingY != n.recipe.vanishingY)
        return Typemessage::kRechart;
    if (const uint16_t level = OffsetLevel(n, GeometryChanged(n) || o.finish != n.recipe.finish))
        return level;
    const uint16_t k = Stages();
    return NewColorsDoLevel(n.colours, uint16_t(k + 1), uint16_t(k + 5), 1, 2, 3, 1,
                            (n.recipe.style & 2) ? uint16_t(k + 2) : 1);
}

const EffectFamily& FamilyOf(uint8_t family)
{
    static const PlainFamily plain;
    static const StrataFamily strata;
    static const OutlinesFamily outlines;
    static const BalloonFamily balloon;
    static const ShadowFamily anchored(false);
    static const ShadowFamily floating(true);
    static const LayerFamily layer;
    static const BlockFamily block;
    static const PerspectiveFamily perspective;
    switch (family) {
    case EffectData::kStrata:
        return strata;
    case EffectData::kOutlines:
        return outlines;
    case EffectData::kBalloon:
        return balloon;
    case EffectData::kAnchoredShadow:
        return anchored;
    case EffectData::kFloatingShadow:
        return floating;
    case EffectData::kLayer:
        return layer;
    case EffectData::kBlock:
        return block;
    case EffectData::kPerspective:
        return perspective;
    default:
        return plain;
    }
}
