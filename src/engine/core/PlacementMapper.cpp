#include "engine/core/PlacementMapper.h"

#include "engine/core/CalclibPlacement.h"

using namespace Calclib;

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
    } else {
        // The rectangle map keeps the height where the quad map keeps corner 2's y.
        mFunction = Function::Rectangle;
        mTopDy = 0;
        mY2 = int32_t(corners[2].y) - corners[0].y;
        mBottomDx = mBottomDy = 0;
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

void PlacementMapper::Map(int16_t* x, int16_t* y, std::size_t n) const
{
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
