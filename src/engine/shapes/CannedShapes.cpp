#include "engine/shapes/CannedShapes.h"

#include <algorithm>

namespace {

constexpr ShapeEdge Edge(int32_t start, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t end)
{
    return ShapeEdge{start, c1x, c1y, c2x, c2y, end};
}

constexpr ShapeEdge kFlat{};

// Flags: low nibble the top edge's kind, next nibble the bottom edge's, 0x100 normalise.
constexpr std::array<ShapeData, CannedShapes::kCount> kShapes = {{
    {0, kFlat, kFlat},
    {0x51, Edge(0, 0, 0, 0, 0, 8192), kFlat},                                // narrowing to the right
    {0x51, Edge(8192, 0, 0, 0, 0, 0), kFlat},                                // narrowing to the left
    {0x41, Edge(0, 0, 0, 0, 0, 4096), kFlat},                                // band sloping down
    {0x41, Edge(4096, 0, 0, 0, 0, 0), kFlat},                                // band sloping up
    {0x01, Edge(0, 0, 0, 0, 0, 8192), kFlat},                                // top falling to the right
    {0x01, Edge(8192, 0, 0, 0, 0, 0), kFlat},                                // top rising to the right
    {0x10, kFlat, Edge(10240, 0, 0, 0, 0, 16384)},                           // bottom falling to the right
    {0x11, Edge(0, 0, 0, 0, 0, 4096), Edge(16384, 0, 0, 0, 0, 12288)},       // converging to the right
    {0x10, kFlat, Edge(16384, 0, 0, 0, 0, 10240)},                           // bottom rising to the right
    {0x11, Edge(4096, 0, 0, 0, 0, 0), Edge(12288, 0, 0, 0, 0, 16384)},       // converging to the left
    {0x20, kFlat, Edge(16384, 3072, 8192, 8192, 8192, 8192)},                // bottom swinging up
    {0x20, kFlat, Edge(8192, 8192, 8192, 13312, 8192, 16384)},               // bottom swinging down
    {0x02, Edge(0, 3072, 8192, 8192, 8192, 8192), kFlat},                    // top swinging down
    {0x02, Edge(8192, 8192, 8192, 13312, 8192, 0), kFlat},                   // top swinging up
    {0x102, Edge(0, 4096, 8192, 12288, 8192, 0), kFlat},                     // valley
    {0x152, Edge(8192, 4096, 0, 12288, 0, 8192), kFlat},                     // bulge
    {0x102, Edge(8192, 4096, 0, 12288, 0, 8192), kFlat},                     // arch
    {0x20, kFlat, Edge(16384, 4096, 8192, 12288, 8192, 16384)},              // bottom arch
    {0x152, Edge(0, 4096, 8192, 12288, 8192, 0), kFlat},                     // waist
    {0x20, kFlat, Edge(8192, 4096, 16384, 12288, 16384, 8192)},              // bottom valley
    {0x33, Edge(4096, 2048, 0, 0, 0, 0), Edge(12288, 2048, 16384, 0, 0, 0)}, // pillow
    {0x33, Edge(0, 4096, 8192, 0, 0, 0), Edge(16384, 4096, 8192, 0, 0, 0)},  // bow tie
    {0x42, Edge(4096, 5461, 0, 10923, 8192, 4096), kFlat},                   // wave
    {0x42, Edge(4096, 5461, 8192, 10923, 0, 4096), kFlat},                   // wave, mirrored
    {0x22, Edge(6144, 5120, 0, 15360, 8192, 0), Edge(16384, 5120, 8192, 15360, 16384, 10240)},
    {0x43, Edge(8192, 2048, 0, 0, 0, 0), kFlat},                             // rainbow band
    {0x43, Edge(0, 2048, 8192, 0, 0, 0), kFlat},                             // hanging band
    {0x53, Edge(8192, 1024, 0, 0, 0, 0), kFlat},                             // lens
    {0x42, Edge(8192, 5461, 8192, 10923, 0, 0), kFlat},                      // flag rising
    {0x42, Edge(0, 5461, 0, 10923, 8192, 8192), kFlat},                      // flag falling
    {0x33, Edge(0, 4096, 4096, 0, 0, 0), Edge(16384, 4096, 12288, 0, 0, 0)}, // cushion
    {0x11, Edge(2048, 0, 0, 0, 0, 2048), Edge(14336, 0, 0, 0, 0, 14336)},    // slim band
}};

constexpr std::array<uint8_t, CannedShapes::kCount> kComplements = {
    0,  2,  1,  4,  3,  6,  5,  9,  10, 7,  8,  12, 11, 14, 13, 17, 19,
    15, 20, 16, 18, 21, 22, 24, 23, 25, 26, 27, 28, 30, 29, 31, 32};

constexpr std::array<uint8_t, CannedShapes::kCount> kAlignments = {
    17, 1,  33, 1,  33, 49, 49, 34, 2,  0,  32, 0,  32, 33, 1,  48, 49,
    50, 50, 49, 48, 52, 52, 84, 84, 84, 84, 20, 36, 36, 4,  84, 84};

constexpr std::array<uint8_t, 16> kPerspectiveAlignments = {34, 18, 2, 1, 0, 16, 32, 33,
                                                            17, 17, 0, 0, 0, 0,  0,  0};

constexpr uint8_t Mirrored(uint8_t nibble)
{
    return nibble == 0 ? 2 : nibble == 2 ? 0 : nibble;
}

// Clears what an edge of the kind does not use: kind 0 everything but the high words of the ends.
void ClearUnused(ShapeEdge* edge, uint16_t kind)
{
    if (kind == 0) {
        edge->startHeight &= ~0xFFFF;
        edge->endHeight &= ~0xFFFF;
    }
    if (kind <= 1)
        edge->control1X = edge->control1Y = edge->control2X = edge->control2Y = 0;
}

} // namespace

namespace CannedShapes {

const std::array<ShapeData, kCount>& Shapes()
{
    return kShapes;
}

const ShapeData& Shape(uint16_t number)
{
    return kShapes[std::min<std::size_t>(number, kCount - 1)];
}

uint16_t ComplementCannedShape(uint16_t number)
{
    return number < kCount ? kComplements[number] : number;
}

uint8_t ComplementAlignment(uint8_t alignment)
{
    return uint8_t(Mirrored(uint8_t(alignment >> 4)) << 4 | Mirrored(alignment & 0x0F));
}

uint8_t CannedDefaultAlignment(uint8_t placementType, uint16_t effectCode, int16_t effectClass,
                               uint16_t shapeNumber)
{
    if ((placementType & (Placement::kClockwiseArc | Placement::kCounterclockwiseArc)) &&
        !(placementType & Placement::kRectangle))
        return kArcAlignment;
    if (shapeNumber >= kCount)
        return kArcAlignment;
    uint8_t a = kAlignments[shapeNumber];
    if (effectClass != 0 && (a >> 4) == 3)
        a = uint8_t(0x50 | (a & 0x0F));
    if (effectCode >= 0x6000 && effectCode <= 0x6FFF) {
        const uint8_t p = kPerspectiveAlignments[effectCode & 0xF];
        if ((a >> 4) == 1)
            a = uint8_t((p & 0xF0) | (a & 0x0F));
        if ((a & 0x0F) == 1)
            a = uint8_t((a & 0xF0) | (p & 0x0F));
    }
    if ((effectCode & 0xFF00) == 0x3100 && (a & 0x0F) <= 1)
        a = uint8_t((a & 0xF0) | 2);
    return a;
}

uint8_t CannedShapeCode(const ShapeData& shape)
{
    ShapeData copy = shape;
    ClearUnused(&copy.top, copy.TopKind());
    switch (copy.BottomKind()) {
    case 1:
        ClearUnused(&copy.bottom, 1);
        break;
    case 2:
    case 3:
        break;
    default:
        ClearUnused(&copy.bottom, 0);
        break;
    }
    for (uint8_t n = 0; n < kCount; ++n)
        if (kShapes[n] == copy)
            return n;
    return kNone;
}

} // namespace CannedShapes
