#pragma once

#include "engine/type/EffectFamily.h"

// Plain: one pass; the face fills take turns from character to character.
class PlainFamily : public EffectFamily
{
public:
    uint16_t Parameters() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;
};

// The stage count of the open message's recipe, at least 1.
uint16_t RecipeStages();
// Colour word of a surface of the open message; 0 without colours.
uint32_t SurfaceColour(uint16_t surface);
