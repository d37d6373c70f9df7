#pragma once

#include <string>

#include "engine/outline/Outline.h"
#include "engine/type/CharacterFoundry.h"
#include "engine/type/SGlyphSet.h"

// The foundry of text messages: characters of a TrueType font, read through its raw tables and
// cached per font and character.
class TrueTypeFoundry : public CharacterFoundry
{
public:
    TrueTypeFoundry(const SPolyFont& font, std::u32string characters);
    ~TrueTypeFoundry() override;

private:
    // Computed once per font; with null, only makes sure of them.
    uint16_t GlobalMetrics(FoundryGlobalMetrics* metrics) override;
    uint16_t CharMetrics(char32_t character, FoundryCharMetrics* metrics) override;
    uint16_t HasInk(char32_t character, uint32_t* ink) override;
    uint16_t CharOutline(char32_t character, Outline* path) override;
    uint16_t PairAdvance(char32_t left, char32_t right, int32_t* advance) override;
    // Font units as a fraction of the em box (65536 = the box), saturated.
    uint16_t EmFraction(int32_t units) const;

    SPolyFont mFont;
    HORef<SGlyphSet> mSet;
};

// A glyph's quadratic contours as the engine's cubic path, in the glyph's box: x from the glyph's
// x minimum, y down from the font's top, both as fractions of the em box.
uint16_t ConvertTrueTypeGlyph(const GlyphOutline& glyph, int32_t xMinimum, int32_t top, int32_t emBox,
                              Outline* path);
