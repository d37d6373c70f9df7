#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/type/CharacterFoundry.h"

// The foundry of fonts in the engine's own vector format. A Dap font is one block of big-endian bytes:
//
//   0   1      9, the font marker
//   1   1      0
//   2   2      ascent line  } lines of the em as fractions of its height
//   4   2      base line    } (65536 = the em, y growing downward from its top)
//   6   2      descent line }
//   8   2      glyph count N, at least 1
//   10  4 × N  offset of each glyph record from the start of the font, past the offset table
//
// Glyph record: the ink's width, top and bottom as fractions of the em (2 bytes each), then the path
// length P (2 bytes) and P bytes of a Dap path (vertex count, packed vertices, kind bytes) whose 12-bit
// coordinates span the em box, x from the ink's left edge and y down from the em's top. A glyph with
// P = 0 has no ink. Character c is glyph c; a character not below N reads glyph 0.
class DapFoundry : public CharacterFoundry
{
public:
    static constexpr std::size_t kHeaderSize = 10;

    DapFoundry(std::span<const uint8_t> font, std::u32string characters);

    // Whether the block starts with the Dap font marker.
    static bool IsDapFont(std::span<const uint8_t> font);

private:
    struct Glyph
    {
        FoundryCharMetrics metrics;
        std::span<const uint8_t> path;
    };

    uint16_t GlobalMetrics(FoundryGlobalMetrics* metrics) override;
    uint16_t CharMetrics(char32_t character, FoundryCharMetrics* metrics) override;
    uint16_t HasInk(char32_t character, uint32_t* ink) override;
    uint16_t CharOutline(char32_t character, Outline* path) override;
    uint16_t ReadGlyph(char32_t character, Glyph* glyph) const;

    std::span<const uint8_t> mFont;
};

// The start of the glyph record of character c (glyph 0 when c is not below the glyph count): 7 when
// the block is not a Dap font, or the glyph's offset is cut off or points outside the records.
uint16_t GetDapFontCharacter(std::span<const uint8_t> font, char32_t c, std::size_t* start);
