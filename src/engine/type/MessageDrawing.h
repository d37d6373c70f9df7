#pragma once

#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/type/EffectFamily.h"
#include "engine/type/Typemessage.h"

// Drawing a charted typemessage pass by pass, and the redraw levels between two versions of one.

struct DrawingState
{
    uint16_t pass = 1; // 1-based pass being drawn
    uint16_t passCount = 1;
    int16_t xProgression = 1;
    int16_t yProgression = 1;
    uint32_t xStart16 = 0; // split points of a row, 65536 = the whole source width; 0 = none
    uint32_t xReverse16 = 0;
    uint32_t outlineBrush = 0;
    uint16_t drawnCellCount = 0;
    DrawingData cell;
};

DrawingState& TheDrawingState();

// Draws what the progress word asks for and stores back how far drawing got.
uint16_t DrawMessage(Typemessage* message);
// Raises the old record's progress word to the level the new record needs.
uint16_t UpdateMessage(Typemessage* oldMessage, const Typemessage& newMessage);

uint16_t DrawMessageBackground();
// The background brush in device units (surface 1 painted: 4 x outline width of the smaller side).
uint16_t BackgroundBrushDiameter();
void ExpandBoundsForBackground(Rect* rect);
uint32_t BuildMessageBrush(uint16_t diameter);
void PreDraw();
uint16_t DrawMessageForeground();
uint16_t DrawMessagePass();
uint16_t DrawMessageRow(uint16_t row);
// Whether the cell's mapped bounds, widened by the brush, reach the visible part of the device.
bool PreDoChar(const DrawingData& cell, uint32_t brush);
uint16_t DrawFace(const DrawingData& cell, const uint32_t* colours, uint32_t brush);

bool ColorsIdentical(const uint32_t* colours, uint16_t n);
// All ones when any of the n words at first, first + step, ... is painted, else 0.
uint32_t OutlineColorsOpaque(const uint32_t* colours, uint16_t first, uint16_t step, uint16_t n);
// The redraw level of new colours against the open message's.
uint16_t NewColorsDoLevel(const uint32_t* newColours, uint16_t top, uint16_t count, uint16_t groupSize,
                          uint16_t firstGroupSize, uint16_t outlineFirst, uint16_t outlineStep,
                          uint16_t outlineCount);
