#pragma once

#include <cstdint>

#include "engine/core/Envelope.h"
#include "engine/core/Placement.h"
#include "engine/outline/Outline.h"
#include "engine/outline/ShapeData.h"

// The engine's outline state: the two workspaces, the path builder's source rectangle, the polylist
// builder's progress, the vector scales and the current vector shape. Preallocated once; drawing never
// allocates. Main thread only.
struct VectorWorkspace
{
    static constexpr uint16_t kFullScale = 0xFFFF;
    static constexpr uint16_t curveScalar = 2048;

    Outline polylist;
    Outline path;

    // Path building: page coordinates are normalised by (v - origin) / |extent|.
    int16_t buildOriginX = 0;
    int16_t buildOriginY = 0;
    uint16_t buildExtentX = 1;
    uint16_t buildExtentY = 1;
    bool buildNegationX = false;
    bool buildNegationY = false;

    // Polylist building.
    bool polygonStarted = false;
    uint16_t firstPointX = 0, firstPointY = 0;
    uint16_t lastPointX = 0, lastPointY = 0;

    // Size of the outline's box on the target, in target units.
    uint16_t vectorXScale = kFullScale;
    uint16_t vectorYScale = kFullScale;
    uint16_t lineBreakingXScale = 0;
    uint16_t lineBreakingYScale = 0;

    Placement vectorPlacement;
    uint16_t vectorSourceWidth = 256;
    uint16_t vectorSourceHeight = 256;

    ShapeData vectorShapeData;
    uint16_t vectorShapeFlags = 0;
    Envelope vectorShapeTable;
    uint16_t vectorShapeAverageHeight = 32768;
    uint16_t vectorShapeTableAverageHeight = 32768;
};

VectorWorkspace& TheVectorWorkspace();
inline Outline& ThePathWorkspace()
{
    return TheVectorWorkspace().path;
}
inline Outline& ThePolylist()
{
    return TheVectorWorkspace().polylist;
}
