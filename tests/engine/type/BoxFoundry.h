#pragma once

#include <string>
#include <vector>

#include "engine/type/Foundry.h"

// A foundry for layout tests: every letter is a box from the em's quarter line to its bottom, 'i'
// narrow, 'm' wide, others medium; ' ' is a word space and '\n' a line break.
class BoxFoundry : public Foundry
{
public:
    explicit BoxFoundry(std::string text) : mText(std::move(text)) {}

    uint16_t Forge(uint16_t command, void* data, int16_t a, int16_t b, uint16_t xScale,
                   uint16_t yScale) override;

    static int Width(char c) { return c == 'i' ? 40 : c == 'm' ? 200 : 120; }
    // Indexes the outline commands were asked for, in order.
    std::vector<int> outlineRequests;

private:
    std::string mText;
};
