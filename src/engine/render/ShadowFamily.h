#pragma once

#include "engine/type/EffectFamily.h"

// Shadows: the character (anchored) or the whole message (floating) skewed from its base line, banded
// by the shadow colours from the base line out.
class ShadowFamily : public EffectFamily
{
public:
    explicit ShadowFamily(bool floating) : mFloating(floating) {}
    uint16_t Parameters() const override;
    void PreDraw() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    bool Bounds(Rect* rect) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;

private:
    uint16_t DrawShadow(const DrawingData& cell) const;

    bool mFloating;
};
