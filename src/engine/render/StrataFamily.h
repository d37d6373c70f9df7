#pragma once

#include "engine/type/EffectFamily.h"

// Strata: the character cut into horizontal or vertical bands of the stage colours; nested bands and
// corner bands by style.
class StrataFamily : public EffectFamily
{
public:
    uint16_t Parameters() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;
};
