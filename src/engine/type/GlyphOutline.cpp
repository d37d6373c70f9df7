#include "engine/type/GlyphOutline.h"

#include <cmath>

void InitGlyphOutline(GlyphOutline* outline)
{
    *outline = GlyphOutline{};
}

void KillGlyphOutline(GlyphOutline* outline)
{
    InitGlyphOutline(outline);
}

void MoveGlyphOutline(GlyphOutline* outline, int32_t dx, int32_t dy)
{
    for (int32_t& v : outline->x)
        v += dx;
    for (int32_t& v : outline->y)
        v += dy;
    outline->originX = FixedMath::Saturate(int64_t(outline->originX) + int64_t(dx) * kFixedOne);
    outline->originY = FixedMath::Saturate(int64_t(outline->originY) + int64_t(dy) * kFixedOne);
}

void MoveToGlyphOutline(GlyphOutline* outline, int32_t x, int32_t y)
{
    MoveGlyphOutline(outline, x - (outline->originX >> 16), y - (outline->originY >> 16));
}

void ScaleGlyphOutline(GlyphOutline* outline, Fixed sx, Fixed sy)
{
    for (int32_t& v : outline->x)
        v = FixMul(v, sx);
    for (int32_t& v : outline->y)
        v = FixMul(v, sy);
    outline->originX = FixMul(outline->originX, sx);
    outline->originY = FixMul(outline->originY, sy);
    outline->advanceX = FixMul(outline->advanceX, sx);
    outline->advanceY = FixMul(outline->advanceY, sy);
}

void InitMatrix(GlyphMatrix* matrix)
{
    *matrix = GlyphMatrix{{{kFixedOne, 0, 0}, {0, kFixedOne, 0}, {0, 0, kFixedOne}}};
}

void MapGlyphOutline(GlyphOutline* outline, const GlyphMatrix& m)
{
    const bool perspective = m[0][2] != 0 || m[1][2] != 0 || m[2][2] != kFixedOne;
    for (std::size_t i = 0; i < outline->x.size(); ++i) {
        const int64_t x = outline->x[i], y = outline->y[i];
        const int64_t mx = m[0][0] * x + m[1][0] * y + m[2][0];
        const int64_t my = m[0][1] * x + m[1][1] * y + m[2][1];
        if (perspective) {
            const int64_t w = m[0][2] * x + m[1][2] * y + m[2][2];
            if (w == 0)
                continue;
            outline->x[i] = FixedMath::Saturate(std::llround(double(mx) / double(w)));
            outline->y[i] = FixedMath::Saturate(std::llround(double(my) / double(w)));
        } else {
            outline->x[i] = FixedMath::Saturate(FixedMath::RoundedShift16(mx));
            outline->y[i] = FixedMath::Saturate(FixedMath::RoundedShift16(my));
        }
    }
}

void AppendGlyphOutline(GlyphOutline* outline, const GlyphOutline& other)
{
    const int32_t base = outline->PointCount();
    for (const int16_t end : other.endPoints)
        outline->endPoints.push_back(int16_t(end + base));
    outline->onCurve.insert(outline->onCurve.end(), other.onCurve.begin(), other.onCurve.end());
    outline->x.insert(outline->x.end(), other.x.begin(), other.x.end());
    outline->y.insert(outline->y.end(), other.y.begin(), other.y.end());
}

std::vector<int32_t> OutlineToPaths(const GlyphOutline& outline)
{
    std::vector<int32_t> block;
    block.push_back(outline.ContourCount());
    int32_t first = 0;
    for (const int16_t end : outline.endPoints) {
        const int32_t n = end - first + 1;
        block.push_back(n);
        for (int32_t word = 0; word < (n + 31) / 32; ++word) {
            uint32_t bits = 0;
            for (int32_t b = 0; b < 32 && word * 32 + b < n; ++b)
                if (!outline.onCurve[std::size_t(first + word * 32 + b)])
                    bits |= 0x80000000u >> b;
            block.push_back(int32_t(bits));
        }
        for (int32_t i = first; i <= end; ++i) {
            block.push_back(outline.x[std::size_t(i)]);
            block.push_back(outline.y[std::size_t(i)]);
        }
        first = end + 1;
    }
    return block;
}
