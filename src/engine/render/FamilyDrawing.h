#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/outline/Outline.h"
#include "engine/type/EffectFamily.h"

// Shared steps of the effect families: the character as a mapped polylist, moved or scaled on the
// device, the two-dimensional offset of an effect, colour runs and the common redraw levels.

// A change of a mapped vertex, in device units.
using DeviceTransform = std::function<void(int32_t& x, int32_t& y)>;

// Builds the cell's character and flattens it; mapping receives the cell's prepared mapping.
uint16_t BuildCellPolylist(const DrawingData& cell, MappingData* mapping);
// Builds, flattens and maps the cell's character onto the device without drawing it.
uint16_t BuildMappedCellPolylist(const DrawingData& cell);
// Applies a transform to every mapped vertex of an outline, saturating on the device's range.
void TransformMapped(Outline* outline, const DeviceTransform& transform);
// Maps the polylist workspace, applies the transform (when given) and draws it.
uint16_t DrawMappedPolylist(const MappingData& mapping, const uint32_t* colours, uint32_t brush,
                            const DeviceTransform& transform);
// The character drawn through a transform; colours {fill, outline}.
uint16_t DrawCellTransformed(const DrawingData& cell, const uint32_t* colours, uint32_t brush,
                             const DeviceTransform& transform);
DeviceTransform Translate(int32_t dx, int32_t dy);

// The effect's offset on the device: the character's device height times depth, along direction
// (turned with the placement).
struct Offset2D
{
    int32_t x = 0;
    int32_t y = 0;
};
Offset2D Calculate2DOffsets();
// The device centre of the recipe placement, and a point of it given as fractions of its length and
// breadth (65536 = the far edge).
void PlacementPoint(uint16_t u, uint16_t v, int32_t* x, int32_t* y);
// Widens bounds by an offset on the side it points to.
void ExpandBoundsFor2D(Rect* rect, const Offset2D& offset);
// Widens bounds to take in a device point.
void AddPointToBounds(Rect* rect, int32_t x, int32_t y);
// Device bounds of the mapped polylist; empty for no vertices.
Rect MappedPolylistBounds();

bool AnyPainted(uint16_t first, uint16_t last);
// A device brush of at least the given size.
uint32_t BrushAtLeast(uint32_t brush, uint16_t minimum);
// The face colours after the pre-draw hook: fill, outline, extra fill, extra outline.
const uint32_t* FaceColours();

// Runs of equal colours among n consecutive surfaces: stages first..last share colour.
struct ColourRun
{
    uint16_t first = 0;
    uint16_t last = 0;
    uint32_t colour = 0;
};
struct ColourRuns
{
    std::array<ColourRun, 32> runs{};
    uint16_t count = 0;
};
ColourRuns ColoursLoop(uint16_t firstSurface, uint16_t n);

// The colours of a layer pass: the face in the last pass, the layers from the farthest.
std::array<uint32_t, 2> LayerColours(uint16_t pass, uint16_t passes);

// Redraw levels shared by the families: a changed stage count re-charts; a changed offset re-charts a
// message kept inside its placement, else redraws it whole.
bool GeometryChanged(const Typemessage& newMessage);
uint16_t StageCountLevel(const Typemessage& newMessage);
uint16_t OffsetLevel(const Typemessage& newMessage, bool changed);
