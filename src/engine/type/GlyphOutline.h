#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/type/FixedMath.h"

// A TrueType outline in memory: contours of on- and off-curve points in font units.
struct GlyphOutline
{
    std::vector<int16_t> endPoints; // index of each contour's last point
    std::vector<uint8_t> onCurve;   // 1 = on the curve
    std::vector<int32_t> x;
    std::vector<int32_t> y;
    Fixed originX = 0;
    Fixed originY = 0;
    Fixed advanceX = 0;
    Fixed advanceY = 0;

    int16_t ContourCount() const { return int16_t(endPoints.size()); }
    int32_t PointCount() const { return int32_t(x.size()); }
};

// A 3 x 3 matrix in 16.16, applied to row vectors (x, y, 1); the last column is the perspective.
using GlyphMatrix = std::array<std::array<Fixed, 3>, 3>;

void InitGlyphOutline(GlyphOutline* outline);
void KillGlyphOutline(GlyphOutline* outline);
void MoveGlyphOutline(GlyphOutline* outline, int32_t dx, int32_t dy);
void MoveToGlyphOutline(GlyphOutline* outline, int32_t x, int32_t y);
// Points, origin and advance multiplied by 16.16 factors.
void ScaleGlyphOutline(GlyphOutline* outline, Fixed sx, Fixed sy);
void InitMatrix(GlyphMatrix* matrix);
void MapGlyphOutline(GlyphOutline* outline, const GlyphMatrix& matrix);
// Appends the contours of other, renumbering their end points after the existing ones.
void AppendGlyphOutline(GlyphOutline* outline, const GlyphOutline& other);
// One block: the contour count, then per contour its point count, the control bits (32 per word,
// highest bit first, set for off-curve points) and the points as x, y pairs.
std::vector<int32_t> OutlineToPaths(const GlyphOutline& outline);
