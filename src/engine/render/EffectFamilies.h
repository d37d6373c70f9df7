#pragma once

#include "engine/type/EffectFamily.h"

// The effect families other than Plain. Each draws its passes through the typemessage core; where a
// renderer's geometry is the implementer's design it is noted at the class.

// Strata: the character cut into bands of the stage colours.
class StrataFamily : public EffectFamily
{
public:
    uint16_t Parameters() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;
};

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

// Balloon: every character in a balloon with a string and a glint.
class BalloonFamily : public EffectFamily
{
public:
    uint16_t Parameters() const override;
    void PreDraw() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;
    bool IgnoresFontLines() const override { return true; }
};

// Shadows: the character (anchored) or the whole message (floating) skewed from its base line.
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
    bool mFloating;
};

// Layer: the message repeated behind itself along the offset, farthest first.
class LayerFamily : public EffectFamily
{
public:
    uint16_t Parameters() const override;
    void PreDraw() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    bool Bounds(Rect* rect) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;
};

// Block: each character extruded along the offset; the sides are swept as closely spaced copies,
// banded by the side colours from back to front.
class BlockFamily : public EffectFamily
{
public:
    uint16_t Parameters() const override;
    void PreDraw() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    bool Bounds(Rect* rect) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;
};

// Perspective: the characters recede toward a vanishing point in k stages; solid sides are swept
// between the stages.
class PerspectiveFamily : public EffectFamily
{
public:
    uint16_t Parameters() const override;
    void PreDraw() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    bool Bounds(Rect* rect) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;
};
