/*
 * Builds, grows, tests, fits and maps rectangles whose right and bottom edges lie just outside
 * their contents. Bounds start from the inverted rectangle of EmptyRectangle and grow pixel by
 * pixel through AddToARectangle, which UnionRectangle and BuildRectangle also use. The mapping
 * functions scale an offset from one centre and add it to the other, working in wider integers and
 * clamping at the end.
 */
#include "engine/core/CalclibRectangle.h"

#include <cstdlib>

#include "engine/core/Calclib.h"

namespace Calclib {

namespace {

// a × b / c rounded half away from zero; a zero divisor gives 0 (no extent to scale by).
int32_t ScaleRoundedAway(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    const int64_t product = a * b;
    // Rounding works on magnitudes and the sign is put back afterwards, so both signs round alike:
    // 5 / 2 gives 3 and −5 / 2 gives −3.
    const int64_t magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return int32_t(
        std::clamp<int64_t>(((product < 0) != (c < 0)) ? -magnitude : magnitude, INT32_MIN, INT32_MAX));
}

int16_t CenterMap(int16_t v, int16_t fromLow, int16_t fromHigh, int16_t toLow, int16_t toHigh)
{
    // From 0..100 to 0..200, the value 75 is 25 past the middle, scales to 50 and lands at 150.
    // The midpoints are divided here towards zero, not taken from RectangleCenter.
    const int32_t offset = ScaleRoundedAway(int32_t(v) - (int32_t(fromLow) + fromHigh) / 2,
                                            int32_t(toHigh) - toLow, int32_t(fromHigh) - fromLow);
    return SaturateSigned(int64_t(offset) + (int32_t(toLow) + toHigh) / 2);
}

} // namespace

void SetRectangle(Rect* rect, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    rect->left = SaturateSigned(int32_t(x) - width / 2);
    rect->top = SaturateSigned(int32_t(y) - height / 2);
    // An odd size puts its extra unit on the right or bottom: width 5 at x 10 gives 8 to 13.
    rect->right = SaturateSigned(int32_t(x) + width - width / 2);
    rect->bottom = SaturateSigned(int32_t(y) + height - height / 2);
}

void RectangleCenter(APoint* point, const Rect& rect)
{
    point->x = AverageSigned(rect.left, rect.right);
    point->y = AverageSigned(rect.top, rect.bottom);
}

// The edges are inverted, so adding pixel (3, 4) moves all four and gives 3, 4, 4, 5.
void EmptyRectangle(Rect* rect)
{
    *rect = Rect{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
}

bool RectangleIsEmpty(const Rect& rect)
{
    // Inverted rectangles count as empty too.
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

int AddToARectangle(Rect* rect, int16_t x, int16_t y)
{
    int moved = 0;
    // A pixel fills x up to x + 1, and the right edge is exclusive. The four edges are tested
    // independently because the first pixel in an empty rectangle has to move opposite edges at
    // once.
    const int16_t right = CrementSigned(x, 1);
    const int16_t bottom = CrementSigned(y, 1);
    if (x < rect->left) {
        rect->left = x;
        ++moved;
    }
    if (y < rect->top) {
        rect->top = y;
        ++moved;
    }
    if (right > rect->right) {
        rect->right = right;
        ++moved;
    }
    if (bottom > rect->bottom) {
        rect->bottom = bottom;
        ++moved;
    }
    return moved;
}

int AddAPointToARectangle(Rect* rect, APoint point)
{
    return AddToARectangle(rect, point.x, point.y);
}

void UnionRectangle(Rect* rect, const Rect& other)
{
    // An empty rectangle has no pixels to add, and its inverted edges would distort the bound.
    // Past this test right and bottom exceed left and top, so subtracting 1 for the last pixel
    // cannot wrap.
    if (RectangleIsEmpty(other))
        return;
    AddToARectangle(rect, other.left, other.top);
    AddToARectangle(rect, int16_t(other.right - 1), int16_t(other.bottom - 1));
}

void BuildRectangle(Rect* rect, APoint p, APoint q)
{
    // Both points end up inside, in whatever order they come; equal points give a 1×1 rectangle.
    EmptyRectangle(rect);
    AddAPointToARectangle(rect, p);
    AddAPointToARectangle(rect, q);
}

bool RectanglesIntersect(const Rect& a, const Rect& b)
{
    // Strict comparisons mean that rectangles sharing just an edge do not intersect.
    return a.left < b.right && a.top < b.bottom && b.left < a.right && b.top < a.bottom;
}

bool PointInRectangle(const Rect& rect, APoint point)
{
    return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

void FitRectangle(Rect* out, const Rect& rect, const Rect& frame)
{
    const uint16_t width = SaturateUnsigned(rect.Width());
    const uint16_t height = SaturateUnsigned(rect.Height());
    // The ratio has 16 fraction bits, and the smaller one wins so that both sizes fit. A 200×100
    // rectangle in a 100×100 frame gets 0x8000, one half, and becomes 100×50.
    const uint32_t ratio =
        std::min(DivideUnsignedRoundedLong(uint32_t(SaturateUnsigned(frame.Width())) << 16, width),
                 DivideUnsignedRoundedLong(uint32_t(SaturateUnsigned(frame.Height())) << 16, height));
    APoint centre;
    RectangleCenter(&centre, frame);
    SetRectangle(out, centre.x, centre.y, SaturateUnsigned((uint64_t(width) * ratio + 0x8000) >> 16),
                 SaturateUnsigned((uint64_t(height) * ratio + 0x8000) >> 16));
}

void CenterRectangle(Rect* rect, APoint point)
{
    // The size is read before the edges change. Right and bottom then follow from the clamped left
    // and top, so clamping at the low end does not shrink the rectangle.
    const int32_t width = rect->Width();
    const int32_t height = rect->Height();
    rect->left = SaturateSigned(point.x - width / 2);
    rect->top = SaturateSigned(point.y - height / 2);
    rect->right = SaturateSigned(int32_t(rect->left) + width);
    rect->bottom = SaturateSigned(int32_t(rect->top) + height);
}

void RectangleMapPoint(APoint* out, APoint in, const Rect& from, const Rect& to)
{
    APoint fromCentre;
    APoint toCentre;
    RectangleCenter(&fromCentre, from);
    RectangleCenter(&toCentre, to);
    out->x =
        SaturateSigned(int64_t(toCentre.x) + ScaleRoundedAway(in.x - fromCentre.x, to.Width(), from.Width()));
    out->y = SaturateSigned(int64_t(toCentre.y) +
                            ScaleRoundedAway(in.y - fromCentre.y, to.Height(), from.Height()));
}

int16_t RectangleCenterMapX(int16_t v, const Rect& from, const Rect& to)
{
    return CenterMap(v, from.left, from.right, to.left, to.right);
}

int16_t RectangleCenterMapY(int16_t v, const Rect& from, const Rect& to)
{
    return CenterMap(v, from.top, from.bottom, to.top, to.bottom);
}

void RectangleCenterMapPoint(APoint* out, APoint in, const Rect& from, const Rect& to)
{
    *out = APoint{RectangleCenterMapX(in.x, from, to), RectangleCenterMapY(in.y, from, to)};
}

void RectangleMapPlacement(Placement* out, const Placement& in, const Rect& from, const Rect& to)
{
    Placement mapped = in;
    RectangleMapPoint(&mapped.pivot, in.pivot, from, to);
    // Length and breadth both take the vertical scale, which keeps their proportion; the
    // horizontal scale affects just the pivot. With no source height the sizes are kept, as
    // scaling would make them 0.
    if (from.Height() != 0) {
        mapped.length = SaturateUnsigned(ScaleRoundedAway(in.length, to.Height(), from.Height()));
        mapped.breadth = SaturateUnsigned(ScaleRoundedAway(in.breadth, to.Height(), from.Height()));
    }
    *out = mapped;
}

} // namespace Calclib
