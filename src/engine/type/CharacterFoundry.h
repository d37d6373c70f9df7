#pragma once

#include <cstdint>
#include <string>

#include "engine/outline/Outline.h"
#include "engine/type/Foundry.h"

// A glyph source over a font: takes the message's characters by index and answers the glyph commands
// (metrics, ink, outlines) from the font; other commands give 16.
class CharacterFoundry : public Foundry
{
public:
    explicit CharacterFoundry(std::u32string characters) : mCharacters(std::move(characters)) {}

    uint16_t Forge(uint16_t command, void* data, int16_t a, int16_t b, uint16_t xScale,
                   uint16_t yScale) final;

protected:
    // The characters whose glyphs give a font's x-height (the top of the first) and, by a third of its
    // width, a space width for fonts without a space.
    static constexpr char32_t kXHeightCharacter = U'p';
    static constexpr char32_t kSpaceWidthCharacter = U'E';
    // The character whose advance, where a font has it, is the word space.
    static constexpr char32_t kWordSpaceCharacter = U' ';

    virtual uint16_t GlobalMetrics(FoundryGlobalMetrics* metrics) = 0;
    virtual uint16_t CharMetrics(char32_t character, FoundryCharMetrics* metrics) = 0;
    virtual uint16_t HasInk(char32_t character, uint32_t* ink) = 0;
    // Starts the path empty and builds the character's outline in it.
    virtual uint16_t CharOutline(char32_t character, Outline* path) = 0;
    // From the left character's pen to the right one's with the font's kerning, as a fraction of the em;
    // unsupported by a font without kerning.
    virtual uint16_t PairAdvance(char32_t left, char32_t right, int32_t* advance);

private:
    std::u32string mCharacters;
};
