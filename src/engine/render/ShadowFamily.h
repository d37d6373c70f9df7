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
    // The floating shadow's part of a cell: the character skewed on the page.
    uint16_t DrawShadow(const DrawingData& cell) const;
    // The anchored shadow of a cell: the character skewed about its base line before it is mapped,
    // so that the shadow follows the letter on any placement.
    uint16_t DrawAnchoredShadow(const DrawingData& cell) const;

    bool mFloating;
};
