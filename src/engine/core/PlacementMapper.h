#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/APoint.h"
#include "engine/core/Calclib.h"
#include "engine/core/Placement.h"

// Turns unit-square uncoordinates (u, v) into page coordinates for one placement: a plain rectangle
// map, a bilinear map over the four corners of a rotated or skewed rectangle, or a polar map for arcs.
class PlacementMapper
{
public:
    enum class Function : uint8_t
    {
        Rectangle,
        Quad,
        Arc
    };

    void SetUp(const Placement& placement);

    Function MappingFunction() const { return mFunction; }
    uint16_t CounterclockwiseMask() const { return mCounterclockwise ? 0xFFFF : 0; }

    // Maps n pairs in place: the words hold uncoordinates on entry and page coordinates on return.
    void Map(int16_t* x, int16_t* y, std::size_t n) const;
    APoint MapPoint(Calclib::Uncoordinate u, Calclib::Uncoordinate v) const;

    // Arc maps only.
    Calclib::Angle StartAngle() const { return mStartAngle; }
    Calclib::Angle ArcAngleAt(Calclib::Uncoordinate u) const;
    uint16_t ArcRadiusAt(Calclib::Uncoordinate v) const;

private:
    // R(x) of the maps: x / 65536 rounded.
    static constexpr int32_t RoundHigh(int64_t x) { return int32_t((x + 0x8000) >> 16); }

    APoint MapRectangle(uint32_t u, uint32_t v) const;
    APoint MapQuad(uint32_t u, uint32_t v) const;
    APoint MapArc(Calclib::Uncoordinate u, Calclib::Uncoordinate v) const;
    void MapRectangleWords(int16_t* x, int16_t* y, std::size_t n) const;
    void MapQuadWords(int16_t* x, int16_t* y, std::size_t n) const;

    Function mFunction = Function::Rectangle;
    bool mCounterclockwise = false;
    // Every product of the rectangle or quad map fits 32 bits, so arrays can take 16-bit lanes.
    bool mWordSized = false;
    // Rectangle and quad maps: corner 0 and the edge vectors from corner 0 to 1 and from 2 to 3
    // (the rectangle map keeps only the width and the height).
    int32_t mX0 = 0, mY0 = 0;
    int32_t mTopDx = 0, mTopDy = 0;
    int32_t mX2 = 0, mY2 = 0;
    int32_t mBottomDx = 0, mBottomDy = 0;
    // Arc map: the radius of the edge where v = 0, the radial extent, the centre and the swept angle.
    int32_t mRadius = 0;
    int32_t mRadialExtent = 0;
    APoint mCentre;
    Calclib::Angle mStartAngle = 0;
    uint32_t mAngleExtent = 0;
};

// R(x) of the maps: x / 65536 rounded.
constexpr int32_t RoundHigh(int64_t x)
{
    return int32_t((x + 0x8000) >> 16);
}

inline APoint PlacementMapper::MapRectangle(uint32_t u, uint32_t v) const
{
    return {Calclib::SaturateSigned(mX0 + RoundHigh(int64_t(u) * mTopDx)),
            Calclib::SaturateSigned(mY0 + RoundHigh(int64_t(v) * mY2))};
}

inline APoint PlacementMapper::MapQuad(uint32_t u, uint32_t v) const
{
    const int64_t h2 = int64_t(u >> 1) * 2;
    const int64_t k2 = int64_t(v >> 1) * 2;
    const int32_t topX = mX0 + RoundHigh(h2 * mTopDx);
    const int32_t topY = mY0 + RoundHigh(h2 * mTopDy);
    const int32_t bottomX = mX2 + RoundHigh(h2 * mBottomDx);
    const int32_t bottomY = mY2 + RoundHigh(h2 * mBottomDy);
    return {Calclib::SaturateSigned(topX + RoundHigh(k2 * (bottomX - topX))),
            Calclib::SaturateSigned(topY + RoundHigh(k2 * (bottomY - topY)))};
}

inline APoint PlacementMapper::MapPoint(Calclib::Uncoordinate u, Calclib::Uncoordinate v) const
{
    switch (mFunction) {
    case Function::Rectangle:
        return MapRectangle(u, v);
    case Function::Quad:
        return MapQuad(u, v);
    case Function::Arc:
        break;
    }
    return MapArc(u, v);
}
