#pragma once

#include "engine/type/EffectFamily.h"

// Perspective: the characters recede toward a vanishing point in k stages. Solid sides are the strips
// between a stage and the next nearer one along the edges that face away from the vanishing point;
// the layered and zoom styles draw the stages themselves.
class PerspectiveFamily : public EffectFamily
{
public:
    uint16_t Parameters() const override;
    void PreDraw() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    bool Bounds(Rect* rect) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;
};
