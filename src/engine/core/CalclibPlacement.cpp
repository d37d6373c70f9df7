/*
 * Works out the corners, bounds, radii and lengths of rectangle and arc placements, and derives
 * new placements for a part of one or for another frame. Bounds and sub-placements go through one
 * shared PlacementMapper, so a caller of PlacementMap must set its placement up again after such a
 * call. The centring and measuring functions build on BoundPlacement and share that effect. Arc
 * length, angle range and middle radius are converted into one another with integer arithmetic in
 * radians. The last two functions bend coordinates through a sampled envelope and use no mapper.
 */
#include "engine/core/CalclibPlacement.h"

#include <cstdlib>

#include "engine/core/CalclibRectangle.h"
#include "engine/core/PlacementMapper.h"
#include "foundation/CReportError.h"

namespace Calclib {

namespace {

constexpr Uncoordinate kUnitEnd = 0xFFFF;
// The largest length with its fraction, in 1/256 units.
constexpr uint32_t kMaxScaledLength = (0x7FFFu << 8) | 0xFF;

// The sum is formed in 64 bits, so it cannot wrap before it is clamped.
int16_t Offset(int32_t value, int32_t delta)
{
    return SaturateSigned(int64_t(value) + delta);
}

// length·256 + lengthFraction, the arc length at full precision.
uint32_t FineLength(const Placement& placement)
{
    // A length of 3 with a fraction of 128 gives 896, which is 3.5 · 256.
    return (uint32_t(placement.length) << 8) | placement.lengthFraction;
}

void SetFineLength(Placement* placement, uint64_t fine)
{
    if (fine > kMaxScaledLength)
        fine = kMaxScaledLength;
    placement->length = uint16_t(fine >> 8);
    placement->lengthFraction = uint8_t(fine & 0xFF);
}

} // namespace

// The function-local static is built on first use and then shared, so a reference kept by a caller
// sees each later SetUp.
PlacementMapper& CurrentPlacementMap()
{
    static PlacementMapper map;
    return map;
}

void SetUpPlacementMap(const Placement& placement)
{
    CurrentPlacementMap().SetUp(placement);
}

void PlacementMap(int16_t* x, int16_t* y, std::size_t n)
{
    CurrentPlacementMap().Map(x, y, n);
}

void QuadPlacement(APoint corners[4], const Placement& placement)
{
    // The corners are the outermost units inside the placement: length 10 at pivot x 100 gives 95
    // and 104. A zero length keeps x1 at x0, since subtracting 1 would put the right edge left of
    // the left one.
    const int32_t x0 = int32_t(placement.pivot.x) - placement.length / 2;
    const int32_t x1 = placement.length == 0 ? x0 : x0 + placement.length - 1;
    const int32_t y0 = int32_t(placement.pivot.y) - placement.breadth / 2;
    const int32_t y1 = placement.breadth == 0 ? y0 : y0 + placement.breadth - 1;
    int32_t topDx = 0;
    int32_t topDy = 0;
    // Skew swings the half-breadth: the top edge moves sideways by half · sin and down by half −
    // half · cos, and the bottom edge moves by the opposite amounts. This happens before the
    // rotation, so the skew stays relative to the baseline.
    if (placement.skew != 0) {
        const int16_t half = int16_t(placement.breadth / 2);
        const int16_t f = Scale14Signed(half, Cos(placement.skew));
        topDx = Scale14Signed(half, Sin(placement.skew));
        topDy = half - f;
    }
    corners[0] = APoint{Offset(x0, topDx), Offset(y0, topDy)};
    corners[1] = APoint{Offset(x1, topDx), Offset(y0, topDy)};
    corners[2] = APoint{Offset(x0, -topDx), Offset(y1, -topDy)};
    corners[3] = APoint{Offset(x1, -topDx), Offset(y1, -topDy)};
    for (int i = 0; i < 4; ++i)
        RotatePoint(&corners[i], placement.baselineAngle, &placement.pivot);
}

void BoundPlacement(Rect* rect, const Placement& placement)
{
    EmptyRectangle(rect);
    PlacementMapper& map = CurrentPlacementMap();
    // This replaces whatever placement the shared map held before.
    map.SetUp(placement);
    AddAPointToARectangle(rect, map.MapPoint(0, 0));
    AddAPointToARectangle(rect, map.MapPoint(kUnitEnd, 0));
    AddAPointToARectangle(rect, map.MapPoint(0, kUnitEnd));
    AddAPointToARectangle(rect, map.MapPoint(kUnitEnd, kUnitEnd));
    if (!placement.IsArc())
        return;

    // The outer circle's extreme points in the directions that the span covers.
    const int16_t r = SaturateSigned(ArcPlacementOutsideRadius(placement));
    // The stretch has 4096 as 1.0 and acts horizontally, so only the left and right extremes use
    // rx.
    const int16_t rx = ScaleSignedRounded(r, placement.xStretch, 4096);
    // These are the same limits as in ArcPlacementMinAndMaxAngle: the middle of the arc lies a
    // quarter turn from the baseline, on the side given by the arc's direction.
    const Angle startOffset = placement.IsCounterclockwise() ? kQuarterTurn : Angle(-kQuarterTurn);
    const Angle start = Angle(placement.baselineAngle - placement.angleRange / 2 + startOffset);
    const Angle end = Angle(start + placement.angleRange - 1);
    const APoint& c = placement.pivot;
    // The order must follow k · kQuarterTurn: +x, +y, −x, −y.
    const APoint extremes[4] = {
        {Offset(c.x, rx), c.y}, {c.x, Offset(c.y, r)}, {Offset(c.x, -rx), c.y}, {c.x, Offset(c.y, -r)}};
    for (int k = 0; k < 4; ++k) {
        const Angle direction = Angle(k * kQuarterTurn);
        // Angles wrap at 65536, so both ends are measured from the direction; the span crosses it
        // when the end then comes out smaller than the start. A span from 0xF000 to 0x0FFF crosses
        // direction 0, because 0x0FFF < 0xF000.
        if (Angle(end - direction) < Angle(start - direction))
            AddAPointToARectangle(rect, extremes[k]);
    }
}

void BoundRightedPlacement(Rect* rect, const Placement& placement)
{
    // Working on a copy leaves the caller's placement alone, but the shared map ends up set for
    // the righted copy.
    Placement righted = placement;
    righted.baselineAngle = 0;
    righted.xStretch = Placement::kUnitStretch;
    BoundPlacement(rect, righted);
}

int16_t MeasureRightedPlacement(int16_t* height, const Placement& placement)
{
    Rect bound;
    BoundRightedPlacement(&bound, placement);
    *height = SaturateSigned(bound.Height());
    return SaturateSigned(bound.Width());
}

void PlacementCenter(APoint* point, const Placement& placement)
{
    // A rectangle returns early and leaves the shared map untouched; an arc goes through
    // BoundPlacement because its pivot is the centre of the circle, not of the visible band.
    if (!placement.IsArc()) {
        *point = placement.pivot;
        return;
    }
    Rect bound;
    BoundPlacement(&bound, placement);
    RectangleCenter(point, bound);
}

void CenterPlacement(Placement* placement, APoint point)
{
    APoint centre;
    PlacementCenter(&centre, *placement);
    // The pivot moves by the distance between the wanted and the present centre, which also works
    // where the two differ. An arc with pivot (0, 0) and centre (0, −50), centred on (10, 10),
    // gets pivot (10, 60).
    placement->pivot.x = Offset(placement->pivot.x, int32_t(point.x) - centre.x);
    placement->pivot.y = Offset(placement->pivot.y, int32_t(point.y) - centre.y);
}

uint16_t ArcPlacementOutsideRadius(const Placement& placement)
{
    if (placement.angleRange == 0)
        return 0xFFFF;
    // Middle radius = length · kAngleUnitsPerRadian / angleRange, with half the range added for
    // rounding. Length 100 over a range of 10430 gives 100, and a breadth of 20 makes the outside
    // radius 110. The largest 16-bit length times 10430 still fits in 32 bits.
    const uint32_t arc = uint32_t(placement.length) * kAngleUnitsPerRadian +
                         ((uint32_t(placement.lengthFraction) * kAngleUnitsPerRadian) >> 8) +
                         placement.angleRange / 2;
    return SaturateUnsigned(int64_t(arc / placement.angleRange) + placement.breadth / 2);
}

uint16_t ArcPlacementInsideRadius(const Placement& placement)
{
    return DecrementUnsigned(ArcPlacementOutsideRadius(placement), placement.breadth);
}

void ArcPlacementMinAndMaxAngle(const Placement& placement, Angle* min, Angle* max)
{
    // The outputs are written even on failure, so callers never read unset angles.
    if (!placement.IsArc()) {
        CReportError::ReportError(kPlacementSource, __LINE__);
        *min = *max = 0;
        return;
    }
    // Both limits are inclusive. A clockwise arc with baseline 0 and range 16384 has its middle at
    // 49152, min 40960 and max 57343.
    const Angle middle = placement.IsCounterclockwise() ? Angle(placement.baselineAngle + kQuarterTurn)
                                                        : Angle(placement.baselineAngle - kQuarterTurn);
    *min = Angle(middle - placement.angleRange / 2);
    *max = Angle(*min + placement.angleRange - 1);
}

void SetArcLengthFromProduct(Placement* placement, uint32_t product)
{
    // This is the first product whose quotient would no longer fit in 16 bits.
    if (product >= kAngleUnitsPerRadian * 0x10000u) {
        placement->length = 0xFFFF;
        placement->lengthFraction = 0;
        return;
    }
    placement->length = uint16_t(product / kAngleUnitsPerRadian);
    // The remainder is below kAngleUnitsPerRadian, so the fraction stays below 256. Product 15645
    // gives length 1 and fraction 128, that is 1.5.
    placement->lengthFraction = uint8_t((product % kAngleUnitsPerRadian) * 256 / kAngleUnitsPerRadian);
}

void SetArcPlacementLength(Placement* placement, uint16_t outsideRadius)
{
    // Reverses ArcPlacementOutsideRadius, so breadth and angleRange must be set first. Outside
    // radius 110, breadth 20 and range 10430 give length 100 again.
    const uint16_t middle = DecrementUnsigned(outsideRadius, placement->breadth / 2);
    SetArcLengthFromProduct(placement, uint32_t(placement->angleRange) * middle);
}

void SubPlacement(Placement* out, Uncoordinate xStart, Uncoordinate yStart, uint16_t xHalfSpan,
                  uint16_t yHalfSpan, const Placement& placement)
{
    // Results are collected in a copy and stored last, so out may point to the input placement.
    Placement sub = placement;
    // For half-spans up to 0x8000 the AND gives 0x8000 only if both are whole. Returning here
    // keeps the exact sizes, which the scaling below would reduce by a unit, and leaves the shared
    // map as it was.
    if (xStart == 0 && yStart == 0 && (xHalfSpan & yHalfSpan) == 0x8000) {
        *out = sub;
        return;
    }
    PlacementMapper& map = CurrentPlacementMap();
    map.SetUp(placement);
    // Start plus half-span is the middle of the part: the right half, start 0x8000 and half-span
    // 0x4000, gives 0xC001.
    const Uncoordinate a = SaturateUnsigned(int32_t(xStart) + xHalfSpan + 1);
    const Uncoordinate b = SaturateUnsigned(int32_t(yStart) + yHalfSpan + 1);
    if (placement.IsArc()) {
        // Undoes the quarter turn between the baseline and the direction of the arc's middle.
        const Angle turn = placement.IsCounterclockwise() ? Angle(-kQuarterTurn) : kQuarterTurn;
        sub.baselineAngle = Angle(map.ArcAngleAt(a) + turn);
        sub.angleRange = ScaleUnsignedRounded(uint16_t(placement.angleRange - 1), xHalfSpan, 0x8000);
        // Needs the reduced angleRange from the line above. The radius is taken at the middle of
        // the part's band, and the pivot stays because the part lies on the same circle.
        SetArcLengthFromProduct(&sub, uint32_t(sub.angleRange) * map.ArcRadiusAt(b));
    } else {
        sub.pivot = map.MapPoint(a, b);
        sub.length = ScaleUnsignedRounded(DecrementUnsigned(placement.length, 1), xHalfSpan, 0x8000);
    }
    sub.breadth = ScaleUnsignedRounded(DecrementUnsigned(placement.breadth, 1), yHalfSpan, 0x8000);
    *out = sub;
}

void RotangleMap(Placement* out, const Placement& in, const Rect& source, const Rotangle& rotangle)
{
    const int32_t width = source.Width();
    const int32_t height = source.Height();
    // The half-sizes are divisors further down, so they must not be zero.
    if (width / 2 <= 0 || height / 2 <= 0) {
        *out = in;
        return;
    }
    const Rect& destination = rotangle.rect;
    const int32_t destinationWidth = destination.Width();
    const int32_t destinationHeight = destination.Height();
    // Masking brings the turns into 0 to 3, negative counts included.
    const int q = rotangle.quarterTurns & 3;
    const bool odd = (q & 1) != 0;

    Placement p = in;
    const int32_t dx = int32_t(in.pivot.x) - (source.left + width / 2);
    const int32_t dy = int32_t(in.pivot.y) - (source.top + height / 2);
    if (rotangle.mirror)
        p.xStretch = SaturateSigned(-int32_t(p.xStretch));
    const Angle turn = Angle(q * kQuarterTurn);
    // A negative stretch reverses the sense of rotation, so the frame's turn is subtracted. The
    // mirror must therefore be applied to xStretch first.
    p.baselineAngle = p.xStretch < 0 ? Angle(p.baselineAngle - turn) : Angle(p.baselineAngle + turn);

    // Signed half-sizes: the turn and the frame's mirror decide which way each source axis runs.
    int32_t sx = width / 2;
    if (rotangle.mirror)
        sx = -sx;
    if (q >= 2)
        sx = -sx;
    // Without a mirror, one quarter turn sends (dx, dy) towards (−dy, dx), two send it to (−dx,
    // −dy) and three to (dy, −dx).
    const int32_t sy = (q == 1 || q == 2) ? -(height / 2) : height / 2;
    const int32_t alongX = odd ? dy : dx;
    const int32_t alongY = odd ? dx : dy;
    const int32_t byX = odd ? sy : sx;
    const int32_t byY = odd ? sx : sy;
    // Multiplying before dividing keeps precision. An offset of 50 in a source 200 wide lands at
    // 50 · 50 / 100 + 50 = 75 in a destination 100 wide that starts at 0.
    p.pivot.x = SaturateSigned(int64_t(alongX) * (destinationWidth / 2) / byX + destination.left +
                               destinationWidth / 2);
    p.pivot.y = SaturateSigned(int64_t(alongY) * (destinationHeight / 2) / byY + destination.top +
                               destinationHeight / 2);

    // The vertical scale applies to both sizes; the horizontal difference goes into the stretch.
    const int64_t vertical = odd ? width : height;
    const int64_t horizontal = odd ? height : width;
    uint64_t fine = (uint64_t(FineLength(p)) * destinationHeight + vertical / 2) / vertical;
    p.breadth = uint16_t(
        std::min<uint64_t>((uint64_t(p.breadth) * destinationHeight + vertical / 2) / vertical, 0x7FFF));
    // A destination without height would make the denominator zero, so the stretch is then left as
    // it is.
    if (destinationHeight > 0) {
        const int64_t denominator = horizontal * destinationHeight;
        // The length already carries the vertical scale, so the stretch takes the ratio of the two
        // scales: 100×100 into 200×100 turns 4096 into 8192.
        int64_t stretch =
            (int64_t(Abs(p.xStretch)) * destinationWidth * vertical + denominator / 2) / denominator;
        // Stretches from 4.0 upwards move into the length, keeping stretch × length.
        while (stretch >= 0x4000) {
            stretch = (stretch + 1) / 2;
            fine *= 2;
        }
        p.xStretch = int16_t(p.xStretch < 0 ? -stretch : stretch);
    }
    // Must follow the loop, which may have doubled the length.
    SetFineLength(&p, fine);
    *out = p;
}

void ShapeMap(uint16_t* x, uint16_t* y, std::size_t n, const MappingRange& range, const Envelope& envelope)
{
    for (std::size_t k = 0; k < n; ++k) {
        const uint16_t across =
            IncrementUnsigned(ScaleUnsigned(x[k], range.horizontalSpan, 0x8000), range.horizontalStart);
        // The high byte picks the sample and the low byte the position between it and the next
        // one; the cap keeps i + 1 inside the table.
        const unsigned i = std::min<unsigned>(across >> 8, Envelope::kSamples - 2);
        const int32_t f = across - int32_t(i << 8);
        const int32_t top = envelope.top[i] + ((int32_t(envelope.top[i + 1]) - envelope.top[i]) * f >> 8);
        const int32_t height =
            envelope.height[i] + ((int32_t(envelope.height[i + 1]) - envelope.height[i]) * f >> 8);
        const uint16_t down =
            IncrementUnsigned(ScaleUnsigned(y[k], range.verticalSpan, 0x8000), range.verticalOffset);
        // Envelope values are in half units, with 0x8000 as the full height, hence the doubled
        // top. With top 0x2000 and height 0x4000, a down of 0x8000 stays at 0x8000.
        y[k] = SaturateUnsigned(int64_t(ScaleUnsigned(down, SaturateUnsigned(height), 0x8000)) + 2 * top);
    }
}

void AdjustMappingRange(MappingRange* range, const Envelope& envelope)
{
    const int first = range->horizontalStart >> 8;
    // The end, start / 2 + span in half units, is rounded up to a sample of 128 half units. Start
    // 0x4000 and span 0x2000 give samples 64 to 128.
    const int steps = ((range->horizontalStart / 2 + range->horizontalSpan + 127) >> 7) - first;
    const int last = std::clamp(first + steps, first, Envelope::kSamples - 1);
    // y grows downwards, so the highest edge is the smallest top. The loop runs at least once
    // because last is never below first, so both starting values are replaced.
    int32_t highest = INT32_MAX;
    int32_t lowest = INT32_MIN;
    for (int i = first; i <= last; ++i) {
        highest = std::min<int32_t>(highest, envelope.top[i]);
        lowest = std::max<int32_t>(lowest, int32_t(envelope.top[i]) + envelope.height[i]);
    }
    // The offset is doubled into full units while the span stays in half units, as ShapeMap reads
    // them.
    range->verticalOffset = SaturateUnsigned(2 * int64_t(highest));
    range->verticalSpan = SaturateUnsigned(lowest - highest);
}

} // namespace Calclib
