#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/type/Foundry.h"

struct DapMessage;

// The character function of text messages: answers word spaces, line breaks, half kerning and image
// comparison from the message's own text and passes everything else to the glyph source: the Dap font
// of the message when it has one, else its TrueType font.
class MessageFoundry : public Foundry
{
public:
    // Copies the text into the message buffer and selects the glyph source: 17 without a font, 13 when
    // the TrueType font cannot be used, 7 when the glyph source data is not a Dap font.
    uint16_t OpenTypemessage(const DapMessage& message);

    uint16_t Forge(uint16_t command, void* data, int16_t a, int16_t b, uint16_t xScale,
                   uint16_t yScale) override;
    uint16_t DaptypeMessageFunction(uint16_t command, void* out, int16_t index, int16_t other, uint16_t a,
                                    uint16_t b);

private:
    uint16_t At(int16_t index) const;

    std::u16string mBuffer; // Mac characters
    std::unique_ptr<Foundry> mGlyphSource;
};
