/*
 * Turns the dragging of a placement's handles into changes of its size, skew, angle range,
 * baseline angle and pivot, and says where those handles lie and which one the pointer hits. A
 * drag enters at DragGrabEditPlacement; for the eight edge and corner grabs, the pointer is first
 * expressed in the placement's own frame, then read as length, breadth or radius changes.
 * GrabPlacement applies these and enforces the limits, and the other edits reach it through
 * ValidatePlacement. Locating must come before dragging, because it leaves the pointer's offset
 * from the handle in the metrics. Handle positions come from the shared current placement map.
 */
#include "engine/core/PlacementGrabs.h"

#include <cstdlib>

#include "engine/core/Calclib.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/core/CalclibRectangle.h"
#include "engine/core/PlacementMapper.h"

using namespace Calclib;

namespace PlacementEditing {

namespace {

constexpr uint16_t kSmallestSize = 4;
// Half spans are in angle units. Doubling the largest gives 64624, which still fits in 16 bits, so
// the angle range cannot wrap round to a small value.
constexpr int32_t kSmallestHalfSpan = 455;
constexpr int32_t kLargestHalfSpan = 32312;
constexpr int32_t kLargestSkew = 14563;
constexpr uint16_t kLargestSize = 0x7FFF;

// Grab positions in the unit square, for grabs 0..7.
constexpr std::array<std::array<Uncoordinate, 2>, 8> kGrabUnitPoints = {{{0, 0},
                                                                         {0xFFFF, 0},
                                                                         {0, 0xFFFF},
                                                                         {0xFFFF, 0xFFFF},
                                                                         {0, 0x8000},
                                                                         {0x8000, 0},
                                                                         {0xFFFF, 0x8000},
                                                                         {0x8000, 0xFFFF}}};

bool IsOneOf(int grab, std::initializer_list<int> grabs)
{
    for (int g : grabs)
        if (g == grab)
            return true;
    return false;
}

// A zero denominator makes num a signed amount to add; otherwise num/den is a ratio with num read
// as unsigned. Thus 100 with (-30, 0) gives 70, 100 with (3, 2) gives 150, and (0, 0) leaves the
// value alone.
uint16_t ApplyPair(uint16_t value, int32_t num, uint16_t den)
{
    if (den != 0)
        return SaturateUnsigned((int64_t(value) * uint16_t(num) + den / 2) / den);
    return SaturateUnsigned(int64_t(value) + num);
}

uint16_t CapSize(uint16_t size)
{
    return size >= 0x8000 ? kLargestSize : size;
}

// a × b / c rounded, c = 0 leaving a unchanged.
int32_t ScaleRounded(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return int32_t(a);
    const int64_t product = a * b;
    // Rounding works on magnitudes and the sign is restored afterwards, so halves go away from
    // zero in both directions: -7 × 1 / 2 gives -4.
    const int64_t magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return int32_t(
        std::clamp<int64_t>(((product < 0) != (c < 0)) ? -magnitude : magnitude, INT32_MIN, INT32_MAX));
}

// Zero counts as positive, so callers test for zero first; otherwise a drag that has not moved
// would still take a step.
int32_t Sign(int32_t v)
{
    return v < 0 ? -1 : 1;
}

// Rounds an angle to the nearest multiple of a power-of-two step.
Angle RoundAngle(Angle angle, Angle step)
{
    // The sum may pass a full turn and wrap: 0xF800 with step 0x2000 becomes 0.
    return Angle((angle + step / 2) & ~(step - 1));
}

void Turn(int32_t* x, int32_t* y, Angle angle)
{
    APoint point{SaturateSigned(*x), SaturateSigned(*y)};
    RotatePoint(&point, angle, nullptr);
    *x = point.x;
    *y = point.y;
}

// Brings the pointer into the unrotated, unskewed frame centred on the pivot, then measures how
// far it lies from the side being dragged.
void DragParaPlacement(Placement* placement, const GrabMetrics& metrics, APoint position, int grab)
{
    int32_t x = int32_t(position.x) - placement->pivot.x;
    int32_t y = int32_t(position.y) - placement->pivot.y;
    Turn(&x, &y, Angle(-placement->baselineAngle));
    if (placement->skew != 0) {
        // Inverse of the skewing at the end of GrabParaPlacement. x needs the y already divided by
        // the cosine, so the order matters; the skew limit stays short of a quarter turn, which
        // keeps that cosine above zero.
        y = Normalize14Signed(SaturateSigned(y), Cos(placement->skew));
        x += Scale14Signed(SaturateSigned(y), Sin(placement->skew));
    }
    const int32_t length = placement->length;
    const int32_t breadth = placement->breadth;
    // An odd size has its extra unit on the right or bottom: length 101 reaches from -50 to 51.
    // The pointer exactly on the side therefore gives a change of 0.
    x = IsOneOf(grab, {1, 3, 6}) ? x - (length - length / 2) : x + length / 2;
    y = IsOneOf(grab, {2, 3, 7}) ? y - (breadth - breadth / 2) : y + breadth / 2;
    GrabParaPlacement(placement, metrics, x, y, grab);
}

void DragArcPlacement(Placement* placement, const GrabMetrics& metrics, APoint position, int grab)
{
    Angle a = 0;
    int32_t rho = XYtoPolar(&a, SaturateSigned(int32_t(position.x) - placement->pivot.x),
                            SaturateSigned(int32_t(position.y) - placement->pivot.y));
    const bool counterclockwise = placement->IsCounterclockwise();
    const Angle half = Angle(placement->angleRange / 2);
    // Angle of the dragged end before the baseline is added. A clockwise arc is centred a quarter
    // turn below zero with half its range on either side; a counterclockwise one is the mirror
    // image.
    Angle reference = IsOneOf(grab, {1, 3, 6}) ? Angle(half - kQuarterTurn) : Angle(-half - kQuarterTurn);
    if (counterclockwise)
        reference = Angle(-reference);
    reference = Angle(reference + placement->baselineAngle);
    const bool innerEdge = counterclockwise ? IsOneOf(grab, {0, 1, 5}) : IsOneOf(grab, {2, 3, 7});
    // Adding the breadth makes the later subtraction of the outside radius measure from the inner
    // edge. With outside radius 300, breadth 100 and the pointer at 210, the change is 10.
    if (innerEdge)
        rho += placement->breadth;
    // The signed 16-bit cast takes the shorter way round, so a pointer just across the zero angle
    // gives a small change.
    GrabArcPlacement(placement, metrics, int16_t(Angle(a - reference)),
                     rho - ArcPlacementOutsideRadius(*placement), grab);
}

void MovePlacement(Placement* placement, int32_t dx, int32_t dy, bool constrained)
{
    // Constrained moves keep only the larger component; on a tie the move is horizontal.
    if (constrained) {
        if (std::abs(dx) >= std::abs(dy))
            dy = 0;
        else
            dx = 0;
    }
    placement->pivot.x = SaturateSigned(int64_t(placement->pivot.x) + dx);
    placement->pivot.y = SaturateSigned(int64_t(placement->pivot.y) + dy);
    ValidatePlacement(placement);
}

} // namespace

// Each num/den pair follows ApplyPair. For an arc the length pair acts on the outside radius and
// skewDelta is unused; for other types halfSpanDelta is unused.
void GrabPlacement(Placement* placement, uint16_t minimum, int32_t skewDelta, int32_t halfSpanDelta,
                   int32_t lengthNum, uint16_t lengthDen, int32_t breadthNum, uint16_t breadthDen)
{
    Placement& p = *placement;
    minimum = std::max(minimum, kSmallestSize);
    const uint16_t breadth = std::max(ApplyPair(p.breadth, breadthNum, breadthDen), minimum);
    if (p.IsArc()) {
        // Read before the range changes, because an arc's radius depends on both its length and
        // its range. The length is set again from the radius at the end.
        const uint16_t outer = ArcPlacementOutsideRadius(p);
        const int32_t halfSpan =
            std::clamp<int32_t>(p.angleRange / 2 + halfSpanDelta, kSmallestHalfSpan, kLargestHalfSpan);
        p.angleRange = Angle(2 * halfSpan);
        // Leaves room for both the band and the hole. With a minimum of 4 the radius is at least 8
        // and the breadth at most radius - 4, so neither drops below 4.
        uint16_t radius = std::max<uint16_t>(ApplyPair(outer, lengthNum, lengthDen), uint16_t(2 * minimum));
        radius = CapSize(radius);
        p.breadth = std::min<uint16_t>(uint16_t(radius - minimum), breadth);
        SetArcPlacementLength(&p, radius);
    } else {
        p.skew = Angle(std::clamp<int32_t>(int16_t(p.skew) + skewDelta, -kLargestSkew, kLargestSkew));
        p.length = CapSize(std::max(ApplyPair(p.length, lengthNum, lengthDen), minimum));
        p.breadth = CapSize(breadth);
        // Even a validation with no other effect drops the fraction.
        p.lengthFraction = 0;
    }

    // Keep the whole bound inside the coordinate space.
    Placement centred = p;
    // With the pivot at the origin, the bound's edges are offsets from the pivot, which gives the
    // permitted pivot range directly.
    centred.pivot = APoint{};
    Rect bound;
    BoundPlacement(&bound, centred);
    int32_t x = p.pivot.x;
    int32_t y = p.pivot.y;
    x = std::max<int32_t>(x, INT16_MIN - int32_t(bound.left));
    y = std::max<int32_t>(y, INT16_MIN - int32_t(bound.top));
    // Applied after the lower limits, so a bound too large for the space keeps its right and
    // bottom edges inside. A right edge at offset 500 limits x to 32267.
    x = std::min<int32_t>(x, INT16_MAX - int32_t(bound.right));
    y = std::min<int32_t>(y, INT16_MAX - int32_t(bound.bottom));
    p.pivot = APoint{SaturateSigned(x), SaturateSigned(y)};
}

void ValidatePlacement(Placement* placement)
{
    // Zero pairs and deltas change nothing themselves, so only the limits act.
    GrabPlacement(placement, 0, 0, 0, 0, 0, 0, 0);
}

GrabPoints GetPlacementGrabs(const Placement& placement, const GrabMetrics& metrics)
{
    GrabPoints grabs{};
    PlacementMapper& map = CurrentPlacementMap();
    // Leaves the shared map set up for this placement; a caller using the map for another one must
    // set it up again.
    map.SetUp(placement);
    for (std::size_t i = 0; i < kGrabUnitPoints.size(); ++i)
        grabs[i] = map.MapPoint(kGrabUnitPoints[i][0], kGrabUnitPoints[i][1]);
    const APoint pivot = placement.pivot;
    grabs[kGrabPivot] = pivot;

    // The arm starts from the middle of the right side, or for an arc from the middle of its outer
    // edge, which is the top only when it runs clockwise.
    const int armBase = !placement.IsArc()               ? kGrabRightMiddle
                        : placement.IsCounterclockwise() ? kGrabBottomMiddle
                                                         : kGrabTopMiddle;
    const APoint base = grabs[std::size_t(armBase)];
    // rotationArm is in 256ths of the distance from pivot to base: 256 lies on the edge, and 384
    // puts a base 100 away at 150.
    APoint arm{SaturateSigned(pivot.x + (int64_t(base.x) - pivot.x) * metrics.rotationArm / 256),
               SaturateSigned(pivot.y + (int64_t(base.y) - pivot.y) * metrics.rotationArm / 256)};
    RotatePoint(&arm, metrics.rotationArmTilt, &pivot);
    grabs[kGrabRotation] = arm;

    if (placement.IsArc()) {
        grabs[kGrabSkew] = map.MapPoint(0x8000, 0x8000);
    } else {
        const APoint side = grabs[kGrabRightMiddle];
        const APoint corner = grabs[kGrabTopRight];
        // skewingArm counts 256ths of the way from the side's middle to its top corner, so the
        // handle leans with the skew.
        grabs[kGrabSkew] =
            APoint{SaturateSigned(side.x + (int64_t(corner.x) - side.x) * metrics.skewingArm / 256),
                   SaturateSigned(side.y + (int64_t(corner.y) - side.y) * metrics.skewingArm / 256)};
    }
    return grabs;
}

int LocatePlacementGrab(const Placement& placement, GrabMetrics* metrics, int16_t x, int16_t y)
{
    const GrabPoints grabs = GetPlacementGrabs(placement, *metrics);
    // The first enabled handle that matches wins, so the array's order decides between overlapping
    // handles.
    for (int grab : locateHandleArray) {
        if ((metrics->enableMask & (1u << grab)) == 0)
            continue;
        const APoint g = grabs[std::size_t(grab)];
        // A pointer before the handle wraps to a large unsigned value, so one comparison checks
        // both ends. Width 7 accepts offsets -3 to 3; width 8 accepts -3 to 4.
        const uint16_t inX = uint16_t(x + (metrics->handleWidth - 1) / 2 - g.x);
        const uint16_t inY = uint16_t(y + (metrics->handleHeight - 1) / 2 - g.y);
        if (inX < metrics->handleWidth && inY < metrics->handleHeight) {
            metrics->locateDx = SaturateSigned(int32_t(x) - g.x);
            metrics->locateDy = SaturateSigned(int32_t(y) - g.y);
            return grab;
        }
    }
    return -1;
}

void DragGrabEditPlacement(Placement* placement, GrabMetrics* metrics, int16_t x, int16_t y, int grab)
{
    Placement& p = *placement;
    const bool constrained = metrics->constrain != 0;
    // The offset from locating is removed before snapping, so the handle rather than the pointer
    // lands on the grid, and it does not jump when the drag starts.
    const APoint position{GridSigned(CrementSigned(x, int16_t(-metrics->locateDx)), metrics->grid),
                          GridSigned(CrementSigned(y, int16_t(-metrics->locateDy)), metrics->grid)};
    const int32_t h = int32_t(position.x) - p.pivot.x;
    const int32_t g = int32_t(position.y) - p.pivot.y;

    switch (grab) {
    case kGrabRotation: {
        Angle a = 0;
        const uint16_t distance = XYtoPolar(&a, SaturateSigned(h), SaturateSigned(g));
        if (p.IsArc()) {
            metrics->rotationArm = SaturateUnsigned(
                DivideUnsignedRoundedLong(uint32_t(distance) * 256, ArcPlacementOutsideRadius(p)));
            a = p.IsCounterclockwise() ? Angle(a - kQuarterTurn) : Angle(a + kQuarterTurn);
        } else {
            // 512 rather than 256 because the base is half the length from the pivot: distance 150
            // with length 200 gives 384, matching GetPlacementGrabs.
            metrics->rotationArm =
                SaturateUnsigned(DivideUnsignedRoundedLong(uint32_t(distance) * 512, p.length));
        }
        Angle stored = a;
        if (metrics->always90)
            stored = RoundAngle(a, kQuarterTurn);
        else if (constrained)
            stored = RoundAngle(a, 0x2000);
        // The part lost to snapping is kept as tilt, so the handle stays under the pointer while
        // the placement turns in steps. 0x2500 snaps to 0x2000 and leaves 0x0500.
        metrics->rotationArmTilt = Angle(a - stored);
        p.baselineAngle = stored;
        ValidatePlacement(placement);
        return;
    }
    case kGrabSkew:
        if (!p.IsArc()) {
            const APoint side = GetPlacementGrabs(p, *metrics)[kGrabRightMiddle];
            Angle a = 0;
            const uint16_t distance = XYtoPolar(&a, SaturateSigned(int32_t(position.x) - side.x),
                                                SaturateSigned(int32_t(position.y) - side.y));
            metrics->skewingArm =
                SaturateUnsigned(DivideUnsignedRoundedLong(uint32_t(distance) * 512, p.breadth));
            const Angle difference = Angle(a - p.baselineAngle);
            // An unskewed side points a quarter turn below the baseline, hence the added quarter.
            // The constrained form also adds half a step before masking to multiples of 0x2000: a
            // skew of 0x1800 becomes 0x2000. Validation then applies the skew limit.
            p.skew = constrained ? Angle((difference + 0x5000) & 0xE000) : Angle(difference + kQuarterTurn);
            ValidatePlacement(placement);
            return;
        } else {
            // An arc has no skew; this handle sits in the middle of its band and moves the whole
            // placement.
            const APoint middle = GetPlacementGrabs(p, *metrics)[kGrabSkew];
            MovePlacement(placement, int32_t(position.x) - middle.x, int32_t(position.y) - middle.y,
                          constrained);
            return;
        }
    case kGrabPivot:
        MovePlacement(placement, h, g, constrained);
        return;
    default:
        if (grab < 0 || grab > kGrabBottomMiddle)
            return;
        if (p.IsArc())
            DragArcPlacement(placement, *metrics, position, grab);
        else
            DragParaPlacement(placement, *metrics, position, grab);
        return;
    }
}

// dx and dy are movements of the dragged side in the placement's own frame. Their signs are turned
// so that positive means growth, and they are doubled around the centre because both sides move.
void GrabParaPlacement(Placement* placement, const GrabMetrics& metrics, int32_t dx, int32_t dy, int grab)
{
    Placement& p = *placement;
    const bool aroundCenter = metrics.aroundCenter != 0;
    int32_t lengthChange = IsOneOf(grab, {5, 7}) ? 0 : IsOneOf(grab, {0, 2, 4}) ? -dx : dx;
    int32_t breadthChange = IsOneOf(grab, {4, 6}) ? 0 : IsOneOf(grab, {0, 1, 5}) ? -dy : dy;
    if (aroundCenter) {
        lengthChange *= 2;
        breadthChange *= 2;
    }

    const bool middle = grab >= kGrabLeftMiddle;
    const bool alongLength = IsOneOf(grab, {4, 6});
    uint16_t quantum = 0;
    if (metrics.constrain != 0) {
        if (middle) {
            quantum = alongLength ? uint16_t((p.breadth + 1) / 2) : uint16_t((p.length + 1) / 2);
            // Each call moves one step towards the pointer, whatever the distance. With breadth
            // 100 the step is 50, so a length of 200 becomes 250 or 150.
            if (metrics.constrain == 2) {
                int32_t& change = alongLength ? lengthChange : breadthChange;
                if (change != 0)
                    change = Sign(change) * quantum;
            }
        } else {
            // For changes of 10 in length and -30 in breadth on a 200 by 100 placement, mode 2
            // follows the larger magnitude and gives -60 and -30; otherwise the greater signed
            // value leads and gives 10 and 5.
            bool lengthDecides = false;
            if (metrics.constrain == 2)
                lengthDecides = std::abs(lengthChange) >= std::abs(breadthChange);
            else
                lengthDecides = breadthChange < lengthChange;
            if (lengthDecides)
                breadthChange = ScaleRounded(lengthChange, p.breadth, p.length);
            else
                lengthChange = ScaleRounded(breadthChange, p.length, p.breadth);
        }
    }

    // Kept because limits and quantizing may alter the requested change, and the pivot must follow
    // the change that really happened.
    const uint16_t oldLength = p.length;
    const uint16_t oldBreadth = p.breadth;
    GrabPlacement(placement, metrics.grid, 0, 0, lengthChange, 0, breadthChange, 0);
    if (metrics.constrain == 2 && middle) {
        uint16_t& dragged = alongLength ? p.length : p.breadth;
        dragged = QuantizeUnsigned(dragged, quantum);
        ValidatePlacement(placement);
    }
    if (aroundCenter)
        return;

    // Keep the opposite side in place: the pivot follows half the actual change.
    int32_t x = (int32_t(p.length) - oldLength) / 2 * (IsOneOf(grab, {0, 2, 4, 5, 7}) ? -1 : 1);
    int32_t y = (int32_t(p.breadth) - oldBreadth) / 2 * (IsOneOf(grab, {0, 1, 4, 5, 6}) ? -1 : 1);
    if (p.skew != 0) {
        // x must use y before the cosine shortens it.
        x -= Scale14Signed(SaturateSigned(y), Sin(p.skew));
        y = Scale14Signed(SaturateSigned(y), Cos(p.skew));
    }
    Turn(&x, &y, p.baselineAngle);
    p.pivot.x = SaturateSigned(int64_t(p.pivot.x) + x);
    p.pivot.y = SaturateSigned(int64_t(p.pivot.y) + y);
    ValidatePlacement(placement);
}

void GrabArcPlacement(Placement* placement, const GrabMetrics& metrics, int32_t dAngle, int32_t dRadius,
                      int grab)
{
    Placement& p = *placement;
    const bool aroundCenter = metrics.aroundCenter != 0;
    const bool constrained = metrics.constrain != 0;
    // Dragging one end changes the range by dAngle, so the half span by half of that; around the
    // centre both ends move and the half span takes all of it.
    int32_t angleChange = aroundCenter ? dAngle : dAngle / 2;
    int32_t e = 1;
    if (p.IsCounterclockwise()) {
        angleChange = -angleChange;
        e = -e;
    }
    if (IsOneOf(grab, {0, 2, 4})) {
        angleChange = -angleChange;
        e = -e;
    }
    if (IsOneOf(grab, {5, 7}))
        angleChange = 0;

    // Numbered so that rows 2, 3 and 7 lie on the outer edge for both directions.
    const int h = grab ^ (p.type & 2);
    const uint16_t outer = ArcPlacementOutsideRadius(p);
    const uint16_t inner = ArcPlacementInsideRadius(p);
    const uint16_t quantum = (h == 5 && aroundCenter) ? uint16_t(p.breadth / 4) : uint16_t(outer / 4);
    int32_t r = dRadius;
    if (metrics.constrain == 2 && h > 3) {
        // A half-span step of 0x2000 changes the whole range by a quarter turn.
        if (angleChange != 0)
            angleChange = Sign(angleChange) * 0x2000;
        if (r != 0)
            r = Sign(r) * quantum;
    }

    int32_t radiusChange = 0;
    int32_t breadthChange = 0;
    if (h == 2 || h == 3 || h == 7) {
        radiusChange = r;
        // Keeps the ratio of inner to outer radius. With outer 200, inner 100 and r 20, the
        // breadth grows by 10, giving 220 and 110.
        breadthChange = r - ScaleRounded(r, inner, outer);
    } else if (h == 0 || h == 1) {
        if (constrained) {
            radiusChange = ScaleRounded(r, outer, inner);
            breadthChange = radiusChange - r;
        } else {
            // The outer radius stays put, so moving the inner edge outwards thins the band.
            breadthChange = -r;
        }
    } else if (h == 5 && aroundCenter) {
        // Both edges move towards or away from the middle of the band: outer 200 and breadth 100
        // with r 10 become 190 and 80. The cap stops the breadth change at the full breadth.
        r = std::min<int32_t>(r, p.breadth / 2);
        radiusChange = -r;
        breadthChange = -2 * r;
    }
    if (h <= 3 && constrained)
        angleChange = 0;

    const Angle oldRange = p.angleRange;
    GrabPlacement(placement, metrics.grid, 0, angleChange, radiusChange, 0, breadthChange, 0);

    if (constrained && h > 3) {
        if (h == 5 || h == 7) {
            uint16_t newOuter = ArcPlacementOutsideRadius(p);
            if (h == 7) {
                newOuter = QuantizeUnsigned(newOuter, quantum);
                // Leaves at least one step of inner radius.
                p.breadth = std::min<uint16_t>(p.breadth, DecrementUnsigned(newOuter, quantum));
            } else {
                const uint16_t newInner = QuantizeUnsigned(ArcPlacementInsideRadius(p), quantum);
                p.breadth = std::max<uint16_t>(DecrementUnsigned(newOuter, newInner), quantum);
            }
            SetArcPlacementLength(&p, newOuter);
        } else {
            // Saved before the range changes, so that the length can be recomputed for the same
            // radius.
            const uint16_t radius = ArcPlacementOutsideRadius(p);
            // Whole quarter turns; validation keeps four of them just below a full turn.
            const uint32_t quarters =
                std::max<uint32_t>((uint32_t(p.angleRange) + kQuarterTurn / 2) / kQuarterTurn, 1);
            // A range of 0x5000 becomes one quarter and 0x7000 two.
            p.angleRange = Angle(std::min<uint32_t>(quarters * kQuarterTurn, 0xFFFF));
            SetArcPlacementLength(&p, radius);
        }
        ValidatePlacement(placement);
    }
    // Turning by half the actual range change keeps the opposite end fixed: when the range grows
    // from 0x4000 to 0x6000, the baseline moves 0x1000 towards the dragged end.
    if (!aroundCenter)
        p.baselineAngle = Angle(p.baselineAngle + e * ((int32_t(p.angleRange) - oldRange) / 2));
}

} // namespace PlacementEditing
