#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

#include "engine/type/GlyphOutline.h"

class SPolyFont;

// Reading a TrueType font's raw tables ('head', 'hhea', 'hmtx', 'loca', 'glyf'). Every table offset
// is bounds-checked: a font file is outside input.

enum TrueTypeAccessResult : int32_t
{
    kTrueTypeOk = 0,
    kTrueTypeTableMissing = -1,
    kTrueTypeCannotGrow = -3,
    kTrueTypeBadContourCount = -4,
    kTrueTypeNoGlyph = -6,
    kTrueTypeBadData = -7,
};

struct GlobalGlyphMetrics
{
    uint16_t unitsPerEm = 0;
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int16_t ascender = 0, descender = 0, lineGap = 0;
    uint16_t maxAdvance = 0;
    int16_t minLeftSideBearing = 0, minRightSideBearing = 0;
};

struct GlyphMetrics
{
    uint16_t unitsPerEm = 0;
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint16_t advanceWidth = 0;
    uint8_t hasOutline = 0;
};

// Composite glyphs nest at most this deep; deeper (or self-including) glyphs are refused.
inline constexpr int kMaxCompositeDepth = 8;

int32_t GetCharGlyphIndexFM(const SPolyFont& font, char32_t character);
QByteArray GetSfntTablePtrFM(const SPolyFont& font, const char* tag);
// The glyph's bytes inside *glyf (a copy of the 'glyf' table); their length is bytes->size().
int32_t GetSfntGlyphPtrFM(const SPolyFont& font, uint32_t glyph, std::span<const uint8_t>* bytes,
                          QByteArray* glyf);
// The glyph's outline in font units, mapped by matrix when given.
int32_t GetGlyphOutlineFM(const SPolyFont& font, uint32_t glyph, GlyphOutline* outline,
                          const GlyphMatrix* matrix = nullptr);
int32_t GetFontGlobalGlyphMetrics(const SPolyFont& font, GlobalGlyphMetrics* metrics);
int32_t GetFontGlyphMetrics(const SPolyFont& font, char32_t character, GlyphMetrics* metrics);
