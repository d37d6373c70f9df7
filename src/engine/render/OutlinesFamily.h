/*
 * Declares the effect whose passes stroke each letter with ever thinner brushes and fill its face
 * last.
 */
#pragma once

#include "engine/type/EffectFamily.h"

// Outlines: k concentric outlines, outermost first.
class OutlinesFamily : public EffectFamily
{
public:
    uint16_t Parameters() const override;
    void PreDraw() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    bool Bounds(Rect* rect) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;
};
