#pragma once

#include <cstdint>

#include "engine/type/EffectFamily.h"

// The character road of the open typemessage: outlines from the foundry, the style modifiers applied
// to them, and their drawing into the recipe placement.

// Whether the style rotates, staggers or cuts out characters, which charts them by raw heights.
bool NeedsRawHeights();
// Sets the cut-out, rotation and stagger values from the raw ink heights (outline units).
void InitializeStyleModifiers(int32_t rawSmallestY, int32_t rawLargestY);
int32_t ModifiersHeightScale(int32_t height);
// Applies flips, cut-out box, rotation, italic and stagger to the path workspace.
uint16_t ModifyThePath(int16_t i);
// Command 8 (full) or 9 (measuring) into the path workspace, then the style modifiers.
uint16_t Build64KCharPath(int16_t i);
uint16_t BuildMeasuringCharPath(int16_t i);

struct InkBox
{
    int32_t left = 0, top = 0, right = -1, bottom = -1;
    bool IsEmpty() const { return right < left; }
};
InkBox PathInkBox();

// The cell's mapping rectangle with the em box placed by the cell's clip offsets.
MappingData CellMapping(const DrawingData& cell);
// The mapping of the character in the path workspace, with the path fitted to the mapping source and
// the vector scales set.
MappingData PrepareCellMapping(const DrawingData& cell);
// Draws one character; colours {fill, outline}, both 0 draw nothing.
uint16_t DoChar(const DrawingData& cell, const uint32_t* colours, uint32_t brush);
// The mapping source covers the chart and its margins.
void SetCharMappingSource();
