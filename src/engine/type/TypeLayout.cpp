#include "engine/type/TypeLayout.h"

#include <algorithm>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/PlacementEditing.h"
#include "engine/entry/TypeResult.h"
#include "engine/type/CharacterOutline.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/type/EffectFamily.h"
#include "engine/type/MessageDrawing.h"

namespace {

constexpr uint16_t kTiltedRotation = 3276;

int32_t Rounded(int64_t numerator, int64_t denominator)
{
    if (denominator == 0)
        return 0;
    const int64_t half = denominator / 2;
    return int32_t(numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator));
}

int32_t InkHeight(const TypeLayout& l)
{
    return int32_t(l.chart.header.bottomLine) - l.chart.header.smallestInkY + 1;
}

int16_t Saturated(int64_t v)
{
    return int16_t(std::clamp<int64_t>(v, -32768, 32767));
}

// Moves an arc recipe, built in the message's righted frame, back into the message's frame: its pivot
// is stretched and rotated about the message's pivot.
void ReturnToMessageFrame(Placement* recipe, const Placement& message)
{
    const int64_t dx =
        int64_t(recipe->pivot.x - message.pivot.x) * message.xStretch / Placement::kUnitStretch;
    const int64_t dy = recipe->pivot.y - message.pivot.y;
    const int64_t c = Calclib::Cos(message.baselineAngle), s = Calclib::Sin(message.baselineAngle);
    recipe->pivot.x = Saturated(message.pivot.x + Rounded(dx * c - dy * s, 16384));
    recipe->pivot.y = Saturated(message.pivot.y + Rounded(dx * s + dy * c, 16384));
}

// Shrinks the recipe placement so that what the effect adds around it stays inside the message
// placement.
void ConstrainRecipePlacement(TypeLayout* l)
{
    Placement& recipe = l->recipePlacement;
    const Placement& message = l->message.placement;
    recipe.baselineAngle = 0;
    recipe.xStretch = Placement::kUnitStretch;
    Rect b;
    Calclib::BoundPlacement(&b, recipe);
    Rect e = b;
    if (FamilyOf(l->message.recipe.family).Bounds(&e) && e.Width() > 0 && e.Height() > 0) {
        const auto start = [](int32_t inner, int32_t outer, int32_t span) {
            return Calclib::Uncoordinate(
                std::clamp<int64_t>(int64_t(inner - outer) * 65536 / span, 0, 65535));
        };
        const auto half = [](int32_t inner, int32_t outer) {
            return uint16_t(std::clamp<int64_t>(int64_t(inner) * 32768 / outer, 1, 32768));
        };
        const Calclib::Uncoordinate xStart = start(b.left, e.left, e.Width());
        const Calclib::Uncoordinate yStart = start(b.top, e.top, e.Height());
        const uint16_t xHalf = half(b.Width(), e.Width());
        const uint16_t yHalf = half(b.Height(), e.Height());
        if (recipe.IsRectangle()) {
            Calclib::SubPlacement(&recipe, xStart, yStart, xHalf, yHalf, message);
        } else {
            PlacementEditing::ScalePlacement(&recipe, std::min(xHalf, yHalf), 32768);
            APoint centre;
            Calclib::PlacementCenter(&centre, recipe);
            const int64_t targetX = b.left + (int64_t(xStart) + xHalf) * b.Width() / 65536;
            const int64_t targetY = b.top + (int64_t(yStart) + yHalf) * b.Height() / 65536;
            recipe.pivot.x = Saturated(recipe.pivot.x + targetX - centre.x);
            recipe.pivot.y = Saturated(recipe.pivot.y + targetY - centre.y);
            ReturnToMessageFrame(&recipe, message);
        }
    }
    recipe.baselineAngle = message.baselineAngle;
    recipe.xStretch = message.xStretch;
}

} // namespace

TypeLayout& TheTypeLayout()
{
    static TypeLayout layout;
    return layout;
}

uint16_t ModifyOutlineDiameter(uint16_t diameter, uint16_t style)
{
    uint32_t d = diameter;
    if ((style & TypeStyle::kBold) && (style & TypeStyle::kExtraBold))
        d *= 4;
    else if (style & TypeStyle::kBold)
        d *= 2;
    else if (style & TypeStyle::kExtraBold)
        d *= 3;
    return uint16_t(std::min<uint32_t>(d, 0xFFFF));
}

void ApplyRedundantModifiers(Typemessage* m)
{
    if (m->style & TypeStyle::kTilted)
        m->rotation = uint16_t(m->rotation + kTiltedRotation);
    if (m->style & TypeStyle::kGapWider)
        m->letterGap = int16_t(m->letterGap + 256);
    if (m->style & TypeStyle::kGapWidest)
        m->letterGap = int16_t(m->letterGap + 512);
    if (m->style & TypeStyle::kSpacedRows)
        m->lineSpacing = uint16_t(m->lineSpacing + 512);
    m->outlineWidth = ModifyOutlineDiameter(m->outlineWidth, m->style);
}

uint16_t OpenTheTypemessage(const Typemessage& message, bool withFont)
{
    TypeLayout& l = TheTypeLayout();
    if (l.fontStretchY != 0)
        return TYPERESULT_BUSY;
    Typemessage copy = message;
    ApplyRedundantModifiers(&copy);
    if (copy.placement.length == 0 || copy.placement.breadth == 0 || copy.charCount == 0)
        return TYPERESULT_NOTHING_TO_DRAW;
    l = TypeLayout{};
    l.message = std::move(copy);
    l.recipePlacement = l.message.placement;
    if (l.message.style & TypeStyle::kKeepInside)
        ConstrainRecipePlacement(&l);
    if (l.recipePlacement.length == 0 || l.recipePlacement.breadth == 0)
        return TYPERESULT_NOTHING_TO_DRAW;
    Typemessage& m = l.message;
    if (m.recipe.family == EffectData::kBalloon && (m.style & TypeStyle::kStaggered))
        m.style = uint16_t((m.style & ~TypeStyle::kStaggered) | TypeStyle::kVerticalFlip);
    if (m.colours) {
        l.recipeColors[0] = m.colours[2];
        l.recipeColors[1] = m.colours[3];
    }
    l.fontStretchX = m.fontStretch ? m.fontStretch : 1024;
    l.fontStretchY = 1024; // open from here on
    if (withFont) {
        if (const uint16_t result = Forge(Foundry::kGlobalMetrics, &l.globalMetrics, 0, 0)) {
            l.fontStretchY = 0;
            return result;
        }
        FoundryGlobalMetrics& g = l.globalMetrics;
        l.baseLineInEm = ModifiersHeightScale(g.baseLine);
        for (uint16_t* v : {&g.ascentLine, &g.xHeightLine, &g.baseLine, &g.descentLine, &g.spaceWidth})
            *v = uint16_t(ModifiersHeightScale(*v) / 256);
    }
    return 0;
}

uint16_t OpenToLayOut(Typemessage* message)
{
    const uint16_t result = OpenTheTypemessage(*message, true);
    if (result == TYPERESULT_NOTHING_TO_DRAW)
        message->progress = 0;
    return result;
}

uint16_t CloseTheTypemessage(Typemessage* message, bool withFont)
{
    TypeLayout& l = TheTypeLayout();
    l.fontStretchY = 0;
    message->progress = l.message.progress;
    message->chart = l.message.chart;
    return withFont ? Forge(Foundry::kEndOfUse, nullptr, 0, 0) : 0;
}

uint16_t Forge(uint16_t command, void* data, int16_t a, int16_t b)
{
    const TypeLayout& l = TheTypeLayout();
    const Typemessage& m = l.message;
    if (!m.foundry)
        return TYPERESULT_NOTHING_TO_DRAW;
    if (m.style & TypeStyle::kHorizontalFlip) {
        const int16_t last = int16_t(m.charCount - 1);
        a = a >= 0 ? int16_t(last - a) : a;
        b = b >= 0 ? int16_t(last - b) : b;
    }
    const VectorWorkspace& w = TheVectorWorkspace();
    return m.foundry->Forge(command, data, a, b, w.vectorXScale, w.vectorYScale);
}

uint16_t GetCharMetrics(FoundryCharMetrics* metrics, int16_t i)
{
    return Forge(Foundry::kCharMetrics, metrics, i, 0);
}

uint16_t GetPairAdvance(int32_t* advance, int16_t a, int16_t b)
{
    return Forge(Foundry::kPairAdvance, advance, a, b);
}

bool TestChar(uint16_t command, int16_t i)
{
    uint32_t flag = 0;
    return Forge(command, &flag, i, 0) == 0 && flag != 0;
}

bool CompareCharImages(int16_t i, int16_t j)
{
    if (i < 0 || j < 0)
        return true;
    if (TheTypeLayout().message.style & (TypeStyle::kWacky | TypeStyle::kRolling | TypeStyle::kStaggered))
        return i != j;
    uint32_t differ = 1;
    if (Forge(Foundry::kCompareImages, &differ, i, j) != 0)
        return i != j;
    return differ != 0;
}

int32_t TypesetYScale(int32_t v)
{
    return Rounded(int64_t(v) * InkHeight(TheTypeLayout()), 16384);
}

int32_t TypesetXScale(int32_t v)
{
    const TypeLayout& l = TheTypeLayout();
    return Rounded(int64_t(TypesetYScale(v)) * l.fontStretchY, l.fontStretchX);
}

int32_t DivideByFontStretch(int32_t v)
{
    const TypeLayout& l = TheTypeLayout();
    return Rounded(int64_t(v) * l.fontStretchY, l.fontStretchX);
}

bool BackgroundVisible(const uint32_t* colours)
{
    return colours && (colours[0] != 0 || colours[1] != 0);
}

void SetTheParameters()
{
    TypeLayout& l = TheTypeLayout();
    const Typemessage& m = l.message;
    const ChartHeader& h = l.chart.header;
    const FoundryGlobalMetrics& g = l.globalMetrics;
    const EffectFamily& family = FamilyOf(m.recipe.family);
    l.rowHeight = uint16_t(h.bottomLine + 1);
    l.pointsizeHeight = family.IgnoresFontLines() || NeedsRawHeights()
                            ? l.rowHeight
                            : uint16_t(std::max(0, int32_t(g.baseLine) - g.ascentLine));
    l.rowDy = uint16_t(std::max<int32_t>(l.rowHeight, int32_t(l.pointsizeHeight) * m.lineSpacing / 1024));
    const int32_t ink = InkHeight(l);
    l.spacevalDx = 2560 * ink / 16384;
    l.gapDx = int32_t(g.spaceWidth) * m.letterGap / 1024;
    l.spaceDx = int32_t(g.spaceWidth) * m.wordSpace / 1024 - 1;
    if (BackgroundVisible(m.colours)) {
        l.marginLeft = l.marginRight = TypesetXScale(2048);
        l.marginTop = l.marginBottom = 2048 * ink / 16384;
    } else {
        l.marginLeft = l.marginRight = l.marginTop = l.marginBottom = 0;
    }
    const uint16_t d = family.Parameters();
    l.outlineDiameter = d;
    l.outlineRadiusX = TypesetXScale(d) / 2;
    l.gapDx += 2 * l.outlineRadiusX;
    l.outlineRadiusY = (int32_t(d) * ink / 16384) / 2;
    l.rowHeight = uint16_t(l.rowHeight + 2 * l.outlineRadiusY);
    l.rowDy = uint16_t(l.rowDy + 2 * l.outlineRadiusY);
    const uint16_t average = TheVectorWorkspace().vectorShapeAverageHeight;
    l.chartingFontWidth =
        average ? uint16_t(std::max<uint32_t>(1, uint32_t(l.fontStretchX) * average / 32768)) : 1024;
}

uint16_t BoundMessage(bool* changed, Rect* rect, Typemessage* message)
{
    *changed = false;
    if (const uint16_t result = OpenTheTypemessage(*message, false))
        return result;
    TypeLayout& l = TheTypeLayout();
    Calclib::BoundPlacement(rect, l.message.placement);
    const Rect placed = *rect;
    Rect effect;
    Calclib::BoundPlacement(&effect, l.recipePlacement);
    if (FamilyOf(l.message.recipe.family).Bounds(&effect)) {
        rect->top = std::min(rect->top, effect.top);
        rect->left = std::min(rect->left, effect.left);
        rect->bottom = std::max(rect->bottom, effect.bottom);
        rect->right = std::max(rect->right, effect.right);
    }
    ExpandBoundsForBackground(rect);
    *changed = !(placed == *rect);
    return CloseTheTypemessage(message, false);
}
