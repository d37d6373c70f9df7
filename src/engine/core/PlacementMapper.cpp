#include "engine/core/PlacementMapper.h"

#include <cstdlib>

#include "engine/core/CalclibPlacement.h"

using namespace Calclib;

namespace {

bool FitsWord(int32_t v)
{
    return v >= -INT16_MAX && v <= INT16_MAX;
}

} // namespace

void PlacementMapper::SetUp(const Placement& placement)
{
    mCounterclockwise = placement.IsCounterclockwise();
    if (placement.IsArc()) {
        mFunction = Function::Arc;
        const uint16_t outer = ArcPlacementOutsideRadius(placement);
        mRadius = mCounterclockwise ? DecrementUnsigned(outer, placement.breadth) : outer;
        mRadialExtent = std::max<int32_t>(int32_t(placement.breadth) - 1, 0);
        mCentre = placement.pivot;
        const Angle half = Angle(placement.angleRange / 2 + kQuarterTurn);
        mStartAngle =
            mCounterclockwise ? Angle(placement.baselineAngle + half) : Angle(placement.baselineAngle - half);
        mAngleExtent = uint16_t(placement.angleRange - 1);
        return;
    }
    APoint corners[4];
    QuadPlacement(corners, placement);
    mX0 = corners[0].x;
    mY0 = corners[0].y;
    mTopDx = int32_t(corners[1].x) - corners[0].x;
    mX2 = corners[2].x;
    if (placement.xStretch < 0 || placement.baselineAngle != 0 || placement.skew != 0) {
        mFunction = Function::Quad;
        mTopDy = int32_t(corners[1].y) - corners[0].y;
        mY2 = corners[2].y;
        mBottomDx = int32_t(corners[3].x) - corners[2].x;
        mBottomDy = int32_t(corners[3].y) - corners[2].y;
        // Between the top and the bottom edge a point moves by at most the longer side, plus rounding.
        const int32_t leftDx = int32_t(corners[2].x) - corners[0].x;
        const int32_t leftDy = int32_t(corners[2].y) - corners[0].y;
        const int32_t rightDx = int32_t(corners[3].x) - corners[1].x;
        const int32_t rightDy = int32_t(corners[3].y) - corners[1].y;
        mWordSized = FitsWord(mTopDx) && FitsWord(mTopDy) && FitsWord(mBottomDx) && FitsWord(mBottomDy) &&
                     FitsWord(std::abs(leftDx) + 1) && FitsWord(std::abs(leftDy) + 1) &&
                     FitsWord(std::abs(rightDx) + 1) && FitsWord(std::abs(rightDy) + 1);
    } else {
        // The rectangle map keeps the height where the quad map keeps corner 2's y.
        mFunction = Function::Rectangle;
        mTopDy = 0;
        mY2 = int32_t(corners[2].y) - corners[0].y;
        mBottomDx = mBottomDy = 0;
        mWordSized = mTopDx >= 0 && mTopDx <= INT16_MAX && mY2 >= 0 && mY2 <= INT16_MAX;
    }
}

Angle PlacementMapper::ArcAngleAt(Uncoordinate u) const
{
    const int32_t sweep = RoundHigh(int64_t(u) * mAngleExtent);
    return mCounterclockwise ? Angle(mStartAngle - sweep) : Angle(mStartAngle + sweep);
}

uint16_t PlacementMapper::ArcRadiusAt(Uncoordinate v) const
{
    const int32_t across = RoundHigh(int64_t(v) * mRadialExtent);
    return SaturateUnsigned(mCounterclockwise ? mRadius + across : mRadius - across);
}

APoint PlacementMapper::MapArc(Uncoordinate u, Uncoordinate v) const
{
    const Angle angle = ArcAngleAt(u);
    uint16_t radius = ArcRadiusAt(v);
    uint16_t divisor = uint16_t(kOne14);
    if (radius >= 0x8000) {
        radius >>= 1;
        divisor >>= 1;
    }
    return {CrementSigned(mCentre.x, ScaleSignedRounded(int16_t(radius), Cos(angle), divisor)),
            CrementSigned(mCentre.y, ScaleSignedRounded(int16_t(radius), Sin(angle), divisor))};
}

// The word-sized loops give the same results as MapRectangle and MapQuad: with h = u >> 1,
// R(2h·d) = (h·d + 0x4000) >> 15, and every intermediate fits 32 bits. They are written with 16-bit
// operands so that the compiler can map many points per instruction.
void PlacementMapper::MapRectangleWords(int16_t* x, int16_t* y, std::size_t n) const
{
    const int32_t x0 = mX0;
    const int32_t y0 = mY0;
    const uint16_t width = uint16_t(mTopDx);
    const uint16_t height = uint16_t(mY2);
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t u = uint16_t(x[i]);
        const uint32_t v = uint16_t(y[i]);
        x[i] = int16_t(x0 + int32_t((u * width + 0x8000) >> 16));
        y[i] = int16_t(y0 + int32_t((v * height + 0x8000) >> 16));
    }
}

void PlacementMapper::MapQuadWords(int16_t* x, int16_t* y, std::size_t n) const
{
    const int32_t x0 = mX0;
    const int32_t y0 = mY0;
    const int32_t x2 = mX2;
    const int32_t y2 = mY2;
    const int16_t topDx = int16_t(mTopDx);
    const int16_t topDy = int16_t(mTopDy);
    const int16_t bottomDx = int16_t(mBottomDx);
    const int16_t bottomDy = int16_t(mBottomDy);
    for (std::size_t i = 0; i < n; ++i) {
        const int16_t h = int16_t(uint16_t(x[i]) >> 1);
        const int16_t k = int16_t(uint16_t(y[i]) >> 1);
        const int32_t topX = x0 + ((int32_t(h) * topDx + 0x4000) >> 15);
        const int32_t topY = y0 + ((int32_t(h) * topDy + 0x4000) >> 15);
        const int16_t downX = int16_t(x2 + ((int32_t(h) * bottomDx + 0x4000) >> 15) - topX);
        const int16_t downY = int16_t(y2 + ((int32_t(h) * bottomDy + 0x4000) >> 15) - topY);
        x[i] = int16_t(topX + ((int32_t(k) * downX + 0x4000) >> 15));
        y[i] = int16_t(topY + ((int32_t(k) * downY + 0x4000) >> 15));
    }
}

void PlacementMapper::Map(int16_t* x, int16_t* y, std::size_t n) const
{
    if (mWordSized && mFunction == Function::Rectangle) {
        MapRectangleWords(x, y, n);
        return;
    }
    if (mWordSized && mFunction == Function::Quad) {
        MapQuadWords(x, y, n);
        return;
    }
    switch (mFunction) {
    case Function::Rectangle:
        for (std::size_t i = 0; i < n; ++i) {
            const APoint p = MapRectangle(uint16_t(x[i]), uint16_t(y[i]));
            x[i] = p.x;
            y[i] = p.y;
        }
        return;
    case Function::Quad:
        for (std::size_t i = 0; i < n; ++i) {
            const APoint p = MapQuad(uint16_t(x[i]), uint16_t(y[i]));
            x[i] = p.x;
            y[i] = p.y;
        }
        return;
    case Function::Arc:
        for (std::size_t i = 0; i < n; ++i) {
            const APoint p = MapArc(uint16_t(x[i]), uint16_t(y[i]));
            x[i] = p.x;
            y[i] = p.y;
        }
        return;
    }
}
