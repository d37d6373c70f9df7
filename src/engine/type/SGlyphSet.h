#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "engine/type/FontKerning.h"
#include "engine/type/GlyphOutline.h"
#include "engine/type/SPolyFont.h"
#include "engine/type/TrueTypeAccess.h"
#include "foundation/HORef.h"

// One character of a font, read once.
struct SGlyph
{
    GlyphMetrics metrics;
    GlyphOutline outline;
    int32_t glyphIndex = 0; // negative when the font has no glyph for the character
    char32_t character = 0;
};

// The glyphs of one font read so far.
class SGlyphSet
{
public:
    explicit SGlyphSet(const SPolyFont& font);

    SPolyFont& Font() { return mFont; }
    const GlobalGlyphMetrics& GlobalMetrics() const { return mGlobalMetrics; }
    int32_t useCount = 0;

    // The glyph of a character, read when missing.
    HORef<SGlyph> GetGlyph(char32_t character);
    uint32_t GetGlyphIndex(char32_t character);
    int32_t GetGlyphMetrics(char32_t character, GlyphMetrics* metrics);
    int32_t GetGlyphGlyphOutline(char32_t character, GlyphOutline* outline);
    // From the left character's pen to the right one's with the font's kerning, in font units.
    std::optional<int32_t> GetPairAdvance(char32_t left, char32_t right);

private:
    SPolyFont mFont;
    GlobalGlyphMetrics mGlobalMetrics;
    std::map<char32_t, HORef<SGlyph>> mGlyphs;
    std::unique_ptr<FontKerning> mKerning;
};
