#pragma once

#include <string>

#include "engine/outline/Outline.h"
#include "engine/type/Foundry.h"
#include "engine/type/SGlyphSet.h"

// The foundry of text messages: characters of a TrueType font, read through its raw tables and
// cached per font and character.
class TrueTypeFoundry : public Foundry
{
public:
    TrueTypeFoundry(const SPolyFont& font, std::u32string characters);
    ~TrueTypeFoundry() override;

    uint16_t Forge(uint16_t command, void* data, int16_t a, int16_t b, uint16_t xScale,
                   uint16_t yScale) override;

private:
    uint16_t GlobalMetrics(FoundryGlobalMetrics* metrics);
    uint16_t CharMetrics(char32_t character, FoundryCharMetrics* metrics);
    uint16_t CharOutline(char32_t character, Outline* path);
    // Font units as a fraction of the em box (65536 = the box), saturated.
    uint16_t EmFraction(int32_t units) const;

    SPolyFont mFont;
    HORef<SGlyphSet> mSet;
    std::u32string mCharacters;
};

// A glyph's quadratic contours as the engine's cubic path, in the glyph's box: x from the glyph's
// x minimum, y down from the font's top, both as fractions of the em box.
uint16_t ConvertTrueTypeGlyph(const GlyphOutline& glyph, int32_t xMinimum, int32_t top, int32_t emBox,
                              Outline* path);
