#pragma once

#include <cstdint>

#include "engine/type/EffectFamily.h"

// Balloon: every character in a balloon with a string and a glint; the character and the glint are
// balloonised, bulged onto the balloon's round.
class BalloonFamily : public EffectFamily
{
public:
    uint16_t Parameters() const override;
    void PreDraw() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;
    bool IgnoresFontLines() const override { return true; }
};

// Bulges the polylist (box coordinates) about the centre of the box from (left, top) to (right, bottom)
// onto a round of radius 14336 about (14336, 14336): points keep their direction from the centre, and
// their distance d becomes 14336 sin(d / r x 3/16 turn), r the box's half diagonal.
void BalloonizeThePolylist(int32_t left, int32_t top, int32_t right, int32_t bottom);
