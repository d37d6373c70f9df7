#pragma once

#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/outline/MappingData.h"
#include "engine/type/Typemessage.h"

// One cell as the drawing sees it.
struct DrawingData
{
    MappingData mapping; // chart units; box sizes 256 = one em
    int16_t index = 0;
    uint16_t row = 0;
    int16_t clipX = 0; // the cell's left offset
    int16_t clipY = 0; // the chart's origin line
};

// The hooks an effect family plugs into the typemessage core.
class EffectFamily
{
public:
    virtual ~EffectFamily() = default;
    // Returns the outline diameter; may change spacing and margins.
    virtual uint16_t Parameters() const = 0;
    // Sets pass count, progressions and colours before drawing.
    virtual void PreDraw() const {}
    virtual uint16_t Cell(const DrawingData& cell) const = 0;
    // Widens the recipe placement's bounds by the effect; true when it did.
    virtual bool Bounds(Rect*) const { return false; }
    // Redraw level for the new record against the open one.
    virtual uint16_t DoLevel(const Typemessage& newMessage) const = 0;
    // Balloon ignores the font's lines when charting.
    virtual bool IgnoresFontLines() const { return false; }
};

// The family of an effect recipe's family number; unknown numbers get Plain.
const EffectFamily& FamilyOf(uint8_t family);
