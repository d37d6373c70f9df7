/*
 * Answers font queries from a plain string, taking a character's index in it as the glyph number.
 * Queries write their answer through data and return 0; a command it does not know returns an
 * error code.
 */
#include "BoxFoundry.h"

#include "engine/entry/TypeResult.h"
#include "engine/outline/Outline.h"
#include "engine/outline/PathBuilding.h"

uint16_t BoxFoundry::Forge(uint16_t command, void* data, int16_t a, int16_t, uint16_t, uint16_t)
{
    // An index outside the text, negative ones included, reads as a space: no ink, but a word
    // space.
    const char c = a >= 0 && std::size_t(a) < mText.size() ? mText[std::size_t(a)] : ' ';
    const bool ink = c != ' ' && c != '\n';
    switch (command) {
    case kGlobalMetrics: {
        auto* m = static_cast<FoundryGlobalMetrics*>(data);
        *m = FoundryGlobalMetrics{16384, 24576, 65280, 65535, 16384, 0};
        return 0;
    }
    case kEndOfUse:
        return 0;
    case kHasInk:
        return Answer(data, ink);
    case kIsWordSpace:
        return Answer(data, c == ' ');
    case kIsLineBreak:
        return Answer(data, c == '\n');
    case kKernsHalf:
        return Answer(data, 0);
    case kCompareImages:
        return Answer(data, 1);
    case kOutline:
    case kMeasuringOutline: {
        auto* o = static_cast<Outline*>(data);
        BuildPathStart(o);
        if (!ink)
            return 0;
        // Logged only for real outlines of inked characters; measuring requests and blanks leave
        // no entry.
        if (command == kOutline)
            outlineRequests.push_back(a);
        // The em is 65536 units, so a medium letter is 120 * 256 = 30720 wide.
        const uint16_t right = uint16_t(Width(c) * 256), top = 16384, bottom = 65535;
        const uint16_t xs[4] = {0, right, right, 0};
        const uint16_t ys[4] = {top, top, bottom, bottom};
        for (int k = 0; k < 4; ++k)
            BuildPathVertex(o, xs[k], ys[k]);
        o->commands[0] = Outline::kLastBit | Outline::kMoveBit | Outline::kStraightBit | 3;
        o->commandCount = 1;
        o->contours = 1;
        return 0;
    }
    default:
        return TYPERESULT_UNSUPPORTED_FOUNDRY;
    }
}
