#pragma once

#include "engine/type/EffectFamily.h"

// Block: each character extruded into a solid along the offset. The sides are the strips along the
// edges that face the offset, drawn back to front and banded by the side colours.
class BlockFamily : public EffectFamily
{
public:
    uint16_t Parameters() const override;
    void PreDraw() const override;
    uint16_t Cell(const DrawingData& cell) const override;
    bool Bounds(Rect* rect) const override;
    uint16_t DoLevel(const Typemessage& newMessage) const override;
};

// Split points of a row on an arc (65536 = the source width; 0 = none) for a block's direction.
struct BlockSplitPoints
{
    uint32_t start = 0;
    uint32_t reverse = 0;
};
BlockSplitPoints BlockArcSplitPoints(uint16_t direction, uint16_t angleRange, bool counterclockwise);
