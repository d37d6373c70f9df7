/*
 * Changes placements in place: sizes, positions, angles and type, and tests whether a point lies
 * inside one. Angles are 16-bit with 0x10000 to the turn, so sums wrap around by themselves, while
 * sizes and coordinates are computed in wider integers and saturated. Layout, group and alignment
 * edits share LayoutPlacement, which scales the pivot about the origin and resizes the item. Code
 * that sets a new length also clears or recomputes lengthFraction, which belongs to the old
 * length. The public edits generally end with ValidatePlacement.
 */
#include "engine/core/PlacementEditing.h"

#include <cstdlib>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/CalclibRectangle.h"
#include "engine/core/PlacementGrabs.h"

using namespace Calclib;

namespace PlacementEditing {

namespace {

// About 5 and 355 degrees. The limits keep a span away from 0 and from a full turn, where the
// 16-bit angle would wrap.
constexpr Angle kSmallestSpan = 910;
constexpr Angle kLargestSpan = 64625;

// v × num / den rounded half away from zero; a zero den leaves v unchanged.
int64_t ScaleRounded(int64_t v, int64_t num, int64_t den)
{
    if (den == 0)
        return v;
    // Integer division truncates toward zero, so the rounding is done on magnitudes and the sign
    // is put back afterwards: -7 * 1 / 2 gives (7 + 1) / 2 = 4, then -4.
    const int64_t product = v * num;
    const int64_t magnitude = (std::llabs(product) + std::llabs(den) / 2) / std::llabs(den);
    return ((product < 0) != (den < 0)) ? -magnitude : magnitude;
}

uint16_t ScaleSize(uint16_t size, uint16_t num, uint16_t den)
{
    return SaturateUnsigned(ScaleRounded(size, num, den));
}

// Adds an offset given in the item's own axes, turned by its angle, to the pivot.
void MovePivotAlongAxes(Placement* placement, int32_t x, int32_t y)
{
    // A rectangle's pivot is its centre in page coordinates, so a shift along its own sides has to
    // be turned before it is added.
    APoint shift{SaturateSigned(x), SaturateSigned(y)};
    RotatePoint(&shift, placement->baselineAngle, nullptr);
    placement->pivot.x = CrementSigned(placement->pivot.x, shift.x);
    placement->pivot.y = CrementSigned(placement->pivot.y, shift.y);
}

// Half the change for anchor 0, none for 1, minus half for 2.
int32_t AnchorShift(uint8_t anchor, int32_t change)
{
    // The pivot is the middle, so holding one end still moves it by half the change: 20 units
    // longer with the start fixed moves the middle 10 toward the end. Halving before negating
    // gives both ends the same rounding.
    return anchor == kAnchorStart ? change / 2 : anchor == kAnchorEnd ? -(change / 2) : 0;
}

// The centre anchor and values beyond the end anchor pass through unchanged.
uint8_t SwapStartAndEnd(uint8_t nibble)
{
    return nibble == kAnchorStart ? kAnchorEnd : nibble == kAnchorEnd ? kAnchorStart : nibble;
}

void LayoutResizePlacement(Placement* placement, uint16_t* size, uint16_t oldWidth, uint16_t oldHeight,
                           uint16_t newWidth, uint16_t newHeight, int mode)
{
    Placement& p = *placement;
    // The smaller of the two ratios.
    const bool byHeight = uint32_t(newHeight) * oldWidth < uint32_t(newWidth) * oldHeight;
    // The ratios are compared by cross products, which fit in 32 bits. From 100 x 100 to 200 x 150
    // the height is tighter, so the scale is 150 / 100.
    const uint16_t num = byHeight ? newHeight : newWidth;
    const uint16_t den = byHeight ? oldHeight : oldWidth;
    const bool byAngle = mode == kLayoutScaleByAngle || mode == kLayoutScaleByAngleInPlace;
    // Only rectangles are blended. Doubling the angle in 16 bits drops half turns, so an item at 0
    // and one at 180 degrees get the same weight, and 45 degrees gives 0x2000, an even split.
    if (byAngle && !p.IsArc()) {
        // Weights in 2.14: 0 for a horizontal item, 0x4000 for a vertical one.
        const int64_t o = std::abs(int32_t(int16_t(uint16_t(2 * p.baselineAngle)))) / 2;
        // The two weights add up to 0x4000, which the shift by 14 divides out again; 0x2000 rounds
        // to nearest. At 45 degrees, a length of 100 with the width doubled and the height
        // unchanged becomes 50 * 2 + 50 = 150.
        const auto blend = [&](uint16_t value, int64_t widthWeight, int64_t heightWeight) {
            const int64_t byWidth = ScaleRounded(int64_t(value) * widthWeight, newWidth, oldWidth);
            const int64_t byHeightRatio = ScaleRounded(int64_t(value) * heightWeight, newHeight, oldHeight);
            return SaturateUnsigned((byWidth + byHeightRatio + 0x2000) >> 14);
        };
        const uint16_t length = p.length;
        p.length = blend(length, 0x4000 - o, o);
        // The weights are swapped because the breadth runs across the length: a horizontal item's
        // breadth follows the page height.
        p.breadth = blend(p.breadth, o, 0x4000 - o);
    } else {
        p.length = ScaleSize(p.length, num, den);
        p.breadth = ScaleSize(p.breadth, num, den);
    }
    p.lengthFraction = 0;
    // size follows the smaller ratio in the by-angle modes too.
    if (size)
        *size = ScaleSize(*size, num, den);
}

void LayoutPlacement(Placement* placement, uint16_t* size, uint16_t oldWidth, uint16_t oldHeight,
                     uint16_t newWidth, uint16_t newHeight, int mode)
{
    Placement& p = *placement;
    // This relies on the numeric order of the modes: up to kLayoutScaleByAngle the pivot is scaled
    // about the origin, and higher modes leave it where it is.
    if (mode <= kLayoutScaleByAngle) {
        p.pivot.x = SaturateSigned(ScaleRounded(p.pivot.x, newWidth, oldWidth));
        p.pivot.y = SaturateSigned(ScaleRounded(p.pivot.y, newHeight, oldHeight));
    }
    if (mode != kLayoutMoveOnly)
        LayoutResizePlacement(placement, size, oldWidth, oldHeight, newWidth, newHeight, mode);
}

// Turns the pivot and the item's own angle together, so the item moves rigidly about (0, 0). The
// caller first shifts the pivot so that the wanted centre lies there.
void TurnAboutOrigin(Placement* placement, Angle angle)
{
    RotatePoint(&placement->pivot, angle, nullptr);
    placement->baselineAngle = Angle(placement->baselineAngle + angle);
}

// The near and far edge of a bound along one axis: left and right, or top and bottom.
struct Edges
{
    int16_t start;
    int16_t end;
};

// Along one axis: the pivot that lines up the start edges or the end edges of two bounds, else the
// reference's pivot.
int16_t AlignedPivot(int16_t pivot, int16_t referencePivot, bool alignStart, bool alignEnd, Edges bound,
                     Edges reference)
{
    // Moves the pivot by the gap between the edges: pivot 50, own start 30 and reference start 10
    // give 30. The start edge wins if both are asked for.
    if (alignStart)
        return SaturateSigned(int32_t(pivot) + reference.start - bound.start);
    if (alignEnd)
        return SaturateSigned(int32_t(pivot) + reference.end - bound.end);
    return referencePivot;
}

uint16_t BoundWidth(const Rect& bound)
{
    return SaturateUnsigned(bound.Width());
}
uint16_t BoundHeight(const Rect& bound)
{
    return SaturateUnsigned(bound.Height());
}

} // namespace

void ResizePlacement(Placement* placement, uint16_t length, uint16_t breadth, uint8_t anchor)
{
    Placement& p = *placement;
    // The low nibble anchors the breadth and the high nibble the length. A nibble above kAnchorEnd
    // leaves that dimension unchanged.
    uint8_t breadthAnchor = anchor & 0x0F;
    uint8_t lengthAnchor = anchor >> 4;
    if (p.IsArc()) {
        // A counter-clockwise arc has its start and end on the opposite sides, so the anchors are
        // swapped to match.
        if (p.IsCounterclockwise()) {
            breadthAnchor = SwapStartAndEnd(breadthAnchor);
            lengthAnchor = SwapStartAndEnd(lengthAnchor);
        }
        // The anchor decides which edge of the band stays. With outer radius 500 and breadth going
        // from 100 to 140, the start anchor keeps 500, the centre gives 520, and the end gives
        // 540, which keeps the inner radius at 400.
        if (breadthAnchor <= kAnchorEnd) {
            const int32_t change = int32_t(breadth) - p.breadth;
            const int32_t grow = breadthAnchor == kAnchorStart    ? 0
                                 : breadthAnchor == kAnchorCentre ? change / 2
                                                                  : change;
            // The outer radius is at least breadth + 4, so the band cannot close over the centre
            // of the circle.
            const uint16_t outer = SaturateUnsigned(
                std::max<int32_t>(ArcPlacementOutsideRadius(p) + grow, int32_t(breadth) + 4));
            p.breadth = breadth;
            SetArcPlacementLength(&p, outer);
        }
        // Runs after the breadth step, which may have recomputed p.length for a new radius; the
        // span is scaled from that length. A zero length has no ratio to scale by.
        if (lengthAnchor <= kAnchorEnd && p.length != 0) {
            // The radius stays, so the span follows the length: span 16384 with length 1000 going
            // to 1500 gives 24576.
            const int32_t span = std::clamp<int32_t>(int32_t(ScaleRounded(p.angleRange, length, p.length)),
                                                     kSmallestSpan, kLargestSpan);
            const int32_t change = span - p.angleRange;
            p.baselineAngle = Angle(p.baselineAngle + AnchorShift(lengthAnchor, change));
            p.angleRange = Angle(span);
            p.length = length;
            p.lengthFraction = 0;
        }
    } else {
        // The shifts of both dimensions are collected in the item's own axes and turned once, at
        // the end.
        int32_t x = 0;
        int32_t y = 0;
        if (lengthAnchor <= kAnchorEnd && length != p.length) {
            x = AnchorShift(lengthAnchor, int32_t(length) - p.length);
            p.length = length;
            p.lengthFraction = 0;
        }
        if (breadthAnchor <= kAnchorEnd && breadth != p.breadth) {
            y = AnchorShift(breadthAnchor, int32_t(breadth) - p.breadth);
            p.breadth = breadth;
        }
        MovePivotAlongAxes(placement, x, y);
    }
    ValidatePlacement(placement);
}

void ScalePlacement(Placement* placement, uint16_t num, uint16_t den)
{
    // The pivot is left alone, so a rectangle scales about its centre and an arc about the centre
    // of its circle, with its span unchanged.
    placement->length = ScaleUnsignedRounded(placement->length, num, den);
    placement->breadth = ScaleUnsignedRounded(placement->breadth, num, den);
    placement->lengthFraction = 0;
    ValidatePlacement(placement);
}

void ProportionPlacement(Placement* placement, uint16_t width, uint16_t height, uint8_t anchor)
{
    // A zero side gives no usable proportion, so the placement stays as it is.
    if (width == 0 || height == 0)
        return;
    // The dimension that is too long is cut and the other kept: 200 x 50 asked for 1:1 becomes 50
    // x 50. The new size lies within the old one, and anchor places it there.
    uint16_t length = placement->length;
    uint16_t breadth = placement->breadth;
    // breadth / length < height / width, without dividing.
    if (uint32_t(breadth) * width < uint32_t(height) * length)
        length = ScaleUnsignedRounded(breadth, width, height);
    else
        breadth = ScaleUnsignedRounded(length, height, width);
    ResizePlacement(placement, length, breadth, anchor);
}

void LayoutEditPlacement(Placement* placement, uint16_t* size, uint16_t oldWidth, uint16_t oldHeight,
                         uint16_t newWidth, uint16_t newHeight, int mode)
{
    LayoutPlacement(placement, size, oldWidth, oldHeight, newWidth, newHeight, mode);
    ValidatePlacement(placement);
}

void GroupEditPlacement(Placement* placement, uint16_t* size, const Placement& oldGroup,
                        const Placement& newGroup, int mode)
{
    Placement& p = *placement;
    // Takes the item into the old group's own axes: the group's centre goes to the origin, then
    // its angle is undone. The group's length and breadth ratios hold only along those axes.
    p.pivot.x = CrementSigned(p.pivot.x, SaturateSigned(-int32_t(oldGroup.pivot.x)));
    p.pivot.y = CrementSigned(p.pivot.y, SaturateSigned(-int32_t(oldGroup.pivot.y)));
    TurnAboutOrigin(placement, Angle(-oldGroup.baselineAngle));
    LayoutPlacement(placement, size, oldGroup.length, oldGroup.breadth, newGroup.length, newGroup.breadth,
                    mode);
    // Undoes the first steps in reverse order with the new group's values. With a mode that scales
    // pivots and no rotation, an item 50 right of the old centre in a group growing from 200 to
    // 400 long ends 100 right of the new centre.
    TurnAboutOrigin(placement, newGroup.baselineAngle);
    p.pivot.x = CrementSigned(p.pivot.x, newGroup.pivot.x);
    p.pivot.y = CrementSigned(p.pivot.y, newGroup.pivot.y);
    ValidatePlacement(placement);
}

void PivotEditPlacement(Placement* placement, uint16_t num, uint16_t den, Angle angle, int16_t cx, int16_t cy)
{
    Placement& p = *placement;
    // Equal values skip the block, so a pure turn leaves the size and lengthFraction untouched.
    if (num != den) {
        p.length = ScaleSize(p.length, num, den);
        p.breadth = ScaleSize(p.breadth, num, den);
        p.lengthFraction = 0;
        // Scales the distance from the fixed point: cx = 100, pivot 140 and a ratio of 3 / 2 give
        // 160.
        p.pivot.x = SaturateSigned(cx + ScaleRounded(int32_t(p.pivot.x) - cx, num, den));
        p.pivot.y = SaturateSigned(cy + ScaleRounded(int32_t(p.pivot.y) - cy, num, den));
    }
    // The item's own angle and its pivot must turn by the same amount, or the item would lean
    // relative to its path around (cx, cy).
    p.baselineAngle = Angle(p.baselineAngle + angle);
    RotateStretchedVertices(&p.pivot.x, &p.pivot.y, 1, angle, cx, cy, p.xStretch, Placement::kUnitStretch);
    ValidatePlacement(placement);
}

void LikewiseEditPlacement(Placement* placement, const Placement& before, const Placement& after)
{
    Placement& p = *placement;
    // Applies the difference between before and after, not after itself, so the item keeps its own
    // position relative to the edited one.
    p.pivot.x = SaturateSigned(int32_t(p.pivot.x) + after.pivot.x - before.pivot.x);
    p.pivot.y = SaturateSigned(int32_t(p.pivot.y) + after.pivot.y - before.pivot.y);
    // The sum wraps within a turn: from 0xF000 to 0x1000 counts as a turn of 0x2000.
    p.baselineAngle = Angle(p.baselineAngle + after.baselineAngle - before.baselineAngle);
    // The kind of before picks the branch, not the kind of the placement being changed. An arc
    // passes half spans and outer radii.
    if (before.IsArc()) {
        GrabPlacement(placement, 1, 0, int32_t(after.angleRange / 2) - before.angleRange / 2,
                      ArcPlacementOutsideRadius(after), ArcPlacementOutsideRadius(before), after.breadth,
                      before.breadth);
    } else {
        // The skews are read as signed, so a lean passing through zero gives a small difference:
        // 0xFFF0 to 0x0010 is 32.
        GrabPlacement(placement, 1, int32_t(int16_t(after.skew)) - int16_t(before.skew), 0, after.length,
                      before.length, after.breadth, before.breadth);
    }
}

uint8_t GetAlignism(const Placement& placement, uint8_t alignment)
{
    // An arc of more than half a turn gives no edge flags, so AlignPlacement uses it by its pivot.
    if (placement.IsArc() && placement.angleRange > 0x8000)
        return 0;
    // Rounds to the nearest quarter turn: 0x3000 + 0x2000 = 0x5000 gives 1, while 0xE000 wraps to
    // 0.
    const int q = Angle(placement.baselineAngle + 0x2000) >> 14;
    const bool reversed = q >= 2;
    // The high nibble is for the item's horizontal direction and the low one for its vertical: 0
    // the start, 2 the end. A nibble that matches no branch, such as 1, sets no flag and means
    // centred.
    const uint8_t high = alignment >> 4;
    const uint8_t low = alignment & 0x0F;
    uint8_t horizontal = 0;
    if (high == 0)
        horizontal = reversed ? kAlignRight : kAlignLeft;
    else if (high == 2)
        horizontal = reversed ? kAlignLeft : kAlignRight;
    else if (high >= 3 && high <= 5)
        horizontal = kAlignMatchWidth;
    uint8_t vertical = 0;
    if (low == 0)
        vertical = reversed ? kAlignBottom : kAlignTop;
    else if (low == 2)
        vertical = reversed ? kAlignTop : kAlignBottom;
    else if (low == 3 || low == 4)
        vertical = kAlignMatchHeight;
    // A half turn is already handled by reversed, so only odd quarters need the axes exchanged.
    if ((q & 1) == 0)
        return horizontal | vertical;

    // A quarter turn: the item's sides face the page's top and bottom, its top and bottom the
    // page's right and left.
    const uint8_t turnedVertical = horizontal == kAlignLeft         ? kAlignTop
                                   : horizontal == kAlignRight      ? kAlignBottom
                                   : horizontal == kAlignMatchWidth ? kAlignMatchHeight
                                                                    : 0;
    const uint8_t turnedHorizontal = vertical == kAlignTop           ? kAlignRight
                                     : vertical == kAlignBottom      ? kAlignLeft
                                     : vertical == kAlignMatchHeight ? kAlignMatchWidth
                                                                     : 0;
    return turnedHorizontal | turnedVertical;
}

void AlignPlacement(Placement* placement, uint8_t alignment, const Placement& reference,
                    uint8_t referenceAlignment, int flags)
{
    Placement& p = *placement;
    // The item's own flags matter only for matching sizes; which edges line up is decided by the
    // reference's flags.
    const uint8_t own = GetAlignism(p, alignment);
    const uint8_t other = GetAlignism(reference, referenceAlignment);
    Rect referenceBound;
    BoundPlacement(&referenceBound, reference);
    Rect bound;
    BoundPlacement(&bound, p);

    const bool matchWidth =
        (flags & kAlignHorizontally) && (own & kAlignMatchWidth) && (other & kAlignMatchWidth);
    const bool matchHeight =
        (flags & kAlignVertically) && (own & kAlignMatchHeight) && (other & kAlignMatchHeight);
    if (matchWidth || matchHeight) {
        // An axis that is not matched passes its own size as old and new, a ratio of 1. The
        // in-place mode is used because the pivot is set further down.
        LayoutPlacement(placement, nullptr, BoundWidth(bound), BoundHeight(bound),
                        matchWidth ? BoundWidth(referenceBound) : BoundWidth(bound),
                        matchHeight ? BoundHeight(referenceBound) : BoundHeight(bound),
                        kLayoutScaleByAngleInPlace);
        ValidatePlacement(placement);
        // The resize moved the edges, and the alignment below measures from them.
        BoundPlacement(&bound, p);
    }
    if (flags & kAlignHorizontally)
        p.pivot.x = AlignedPivot(p.pivot.x, reference.pivot.x, other & kAlignLeft, other & kAlignRight,
                                 {bound.left, bound.right}, {referenceBound.left, referenceBound.right});
    if (flags & kAlignVertically)
        p.pivot.y = AlignedPivot(p.pivot.y, reference.pivot.y, other & kAlignTop, other & kAlignBottom,
                                 {bound.top, bound.bottom}, {referenceBound.top, referenceBound.bottom});
    ValidatePlacement(placement);
}

void FitPlacementToRectangle(Placement* placement, const Rect& rect)
{
    Rect bound;
    BoundPlacement(&bound, *placement);
    const int64_t boundWidth = bound.Width();
    const int64_t boundHeight = bound.Height();
    // An empty bound has no ratio, so the item is then only centred.
    if (boundWidth > 0 && boundHeight > 0) {
        // The tighter of rect width / bound width and rect height / bound height.
        const bool byWidth = int64_t(rect.Width()) * boundHeight < int64_t(rect.Height()) * boundWidth;
        // The smaller ratio makes both sides fit: a 200 x 100 bound in a 100 x 100 rectangle is
        // scaled by 100 / 200.
        const int64_t num = byWidth ? rect.Width() : rect.Height();
        const int64_t den = byWidth ? boundWidth : boundHeight;
        placement->length = SaturateUnsigned(ScaleRounded(placement->length, num, den));
        placement->breadth = SaturateUnsigned(ScaleRounded(placement->breadth, num, den));
        placement->lengthFraction = 0;
    }
    APoint centre;
    RectangleCenter(&centre, rect);
    // Validated before centring, so that the centring works with the checked sizes, and again
    // after the pivot has moved.
    ValidatePlacement(placement);
    CenterPlacement(placement, centre);
    ValidatePlacement(placement);
}

void BuildRectanglePlacement(Placement* placement, const Rect& rect, int16_t stretch)
{
    // Starts from a default placement, so the angle, skew and length fraction are zero whatever
    // the caller's record held.
    Placement p;
    p.type = Placement::kRectangle;
    p.xStretch = stretch;
    const int32_t width = rect.Width();
    const int32_t height = rect.Height();
    p.breadth = SaturateUnsigned(height);
    p.pivot = APoint{SaturateSigned(rect.left + width / 2), SaturateSigned(rect.top + height / 2)};
    // length is kept before stretching, so the width is divided by the stretch: width 300 at 8192
    // gives 150. The magnitude is used because a negative stretch only mirrors.
    const uint16_t unitStretch = stretch == 0 ? uint16_t(Placement::kUnitStretch) : Abs(stretch);
    p.length =
        SaturateUnsigned(DivideUnsignedRoundedLong(uint32_t(SaturateUnsigned(width)) * 4096, unitStretch));
    *placement = p;
}

void ChangePlacementType(Placement* placement, uint8_t type)
{
    Placement& p = *placement;
    const bool toArc = (type & Placement::kRectangle) == 0;
    // Within the same family the geometry keeps its meaning, so only the type changes.
    if (toArc == p.IsArc()) {
        p.type = type;
        return;
    }
    // The centre is taken before anything changes: pivot means the item's centre for a rectangle
    // but the circle's centre for an arc. CenterPlacement puts the item back there at the end.
    APoint centre;
    PlacementCenter(&centre, p);
    if (!toArc) {
        int16_t height = 0;
        const int16_t width = MeasureRightedPlacement(&height, p);
        p.length = SaturateUnsigned(width);
        p.breadth = SaturateUnsigned(height);
        // This overwrites the arc's span, which shares the storage, so the measuring above has to
        // come first.
        p.skew = 0;
        p.lengthFraction = 0;
        p.type = type;
    } else {
        const uint16_t h = p.length / 2;
        const uint16_t b = p.breadth;
        uint16_t radius = h;
        int32_t span = 0;
        // The arc's half span is 2 * theta and its radius h / sin(2 * theta). For h = 100 and b =
        // 50, theta is about 26.6 degrees, the span about 106 degrees and the radius 125.
        if (b < h) {
            // Through the top corners, with the breadth as the sagitta.
            const Angle theta = Arctan(int16_t(h), int16_t(b));
            span = 4 * int32_t(theta);
            radius = ScaleUnsignedRounded(h, uint16_t(kOne14), Abs(Sin(Angle(2 * theta))));
        } else {
            // A tall box gets a circle of radius h and at least half a turn, widened by how far b
            // exceeds h. For h = 100 and b = 150 the sine is 0.5, so the span is 180 + 2 * 30 =
            // 240 degrees.
            const uint16_t x = b - h < h ? uint16_t(b - h) : h;
            const int16_t sine = int16_t(std::min<uint16_t>(Normalize14Unsigned(x, h), uint16_t(kOne14)));
            span = 0x8000 + 2 * int32_t(int16_t(Arcsin(sine)));
        }
        p.skew = 0;
        p.angleRange = Angle(std::clamp<int32_t>(span, kSmallestSpan, kLargestSpan));
        radius = std::min<uint16_t>(radius, 0x7FFF);
        // At most three quarters of the radius, so that a hole remains in the middle: radius 125
        // allows a breadth of 93.
        p.breadth = std::min<uint16_t>(p.breadth, uint16_t(uint32_t(radius) * 3 / 4));
        p.type = type;
        // The length is derived from the radius, so the span, breadth and type have to be set
        // first.
        SetArcPlacementLength(&p, radius);
    }
    ValidatePlacement(placement);
    CenterPlacement(placement, centre);
    ValidatePlacement(placement);
}

void ComplementPlacement(Placement* placement)
{
    Placement& p = *placement;
    if (p.IsArc()) {
        // Read before the type and span change, so that the outer radius can be kept.
        const uint16_t outer = ArcPlacementOutsideRadius(p);
        p.type = p.IsCounterclockwise() ? Placement::kClockwiseArc : Placement::kCounterclockwiseArc;
        if (p.angleRange > 0x8000) {
            // A span over half a turn is replaced by the rest of the circle less 2048 units: 49152
            // becomes 14336. The length then has to be recomputed for the same outer radius.
            p.angleRange = Angle(0x10000 - p.angleRange - 2048);
            SetArcPlacementLength(&p, outer);
        }
        return;
    }
    // The low 14 bits give the position within a quarter turn; more than 22.5 degrees from its
    // middle counts as near an axis.
    if (std::abs(int32_t(p.baselineAngle & 0x3FFF) - 0x2000) > 0x1000) {
        // Near a multiple of 90 degrees: move over by one and an eighth breadths.
        const Angle direction = Angle(p.baselineAngle + kQuarterTurn);
        const int16_t step = SaturateSigned(int32_t(p.breadth) * 9 / 8);
        p.pivot.x = CrementSigned(p.pivot.x, ScaleSignedRounded(step, Cos(direction), uint16_t(kOne14)));
        p.pivot.y = CrementSigned(p.pivot.y, ScaleSignedRounded(step, Sin(direction), uint16_t(kOne14)));
    } else {
        // Mirrors the slope about the horizontal while the pivot stays: an angle of 0x2000 becomes
        // 0xE000.
        p.skew = Angle(-p.skew);
        p.baselineAngle = Angle(-p.baselineAngle);
    }
}

bool PointInPlacement(const Placement& placement, int16_t x, int16_t y)
{
    const Placement& p = placement;
    // Undoes the stretch, so the test can use the unstretched shape: 100 units away at a stretch
    // of 8192 counts as 50.
    int32_t dx = DivideSignedRoundedLong((int32_t(x) - p.pivot.x) * 4096, p.xStretch);
    int32_t dy = int32_t(y) - p.pivot.y;
    if (p.IsArc()) {
        Angle angle = 0;
        const uint16_t rho = XYtoPolar(&angle, SaturateSigned(dx), SaturateSigned(dy));
        // The inner radius is outside and the outer radius inside.
        if (!(ArcPlacementInsideRadius(p) < rho && rho <= ArcPlacementOutsideRadius(p)))
            return false;
        const Angle start = p.IsCounterclockwise()
                                ? Angle(p.baselineAngle + kQuarterTurn - p.angleRange / 2)
                                : Angle(p.baselineAngle - kQuarterTurn - (p.angleRange - 1) / 2);
        // The unsigned difference wraps, so one comparison also covers a band across angle 0:
        // start 0xF000, span 0x2000 and angle 0x0800 give 0x1800, which is inside.
        return Angle(angle - start) < p.angleRange;
    }
    APoint point{SaturateSigned(dx), SaturateSigned(dy)};
    // Turns the point back into the item's own axes, where the sides are upright apart from the
    // skew.
    RotatePoint(&point, Angle(-p.baselineAngle), nullptr);
    dx = point.x;
    dy = point.y;
    int32_t height = p.breadth;
    // Slanted sides of length breadth span a height of breadth * cos(skew). Shifting dx by dy *
    // tan(skew) straightens them, and the cosine is tested as it is the divisor.
    if (p.skew != 0) {
        const Factor14 cosine = Cos(p.skew);
        height = Scale14Unsigned(p.breadth, Abs(cosine));
        if (dy < -(height / 2) || dy >= height - height / 2)
            return false;
        if (cosine != 0)
            dx += int32_t(int64_t(dy) * Sin(p.skew) / cosine);
    }
    // Each range includes its lower end and excludes its upper one, so length 5 accepts -2 to 2
    // and length 0 accepts nothing.
    const int32_t length = p.length;
    return -(length / 2) <= dx && dx < length - length / 2 && -(height / 2) <= dy && dy < height - height / 2;
}

} // namespace PlacementEditing
