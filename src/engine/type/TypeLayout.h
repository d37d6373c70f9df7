#pragma once

#include <cstdint>

#include "engine/core/Placement.h"
#include "engine/core/Rect.h"
#include "engine/type/Foundry.h"
#include "engine/type/Typemessage.h"

// The layout state of the open typemessage. One instance, main thread only; fontStretchY is the in-use
// marker (non-zero from open to close).
struct TypeLayout
{
    Typemessage message; // the engine's working copy
    Placement recipePlacement;
    uint32_t recipeColors[4] = {0, 0, 0, 0}; // face fill, face outline, extra fill, extra outline
    MessageChart chart;
    FoundryGlobalMetrics globalMetrics;
    // The font's base line in the em (65536 = the em's 256 chart units), before it is rounded to
    // chart units.
    int32_t baseLineInEm = 0;
    uint16_t rowHeight = 0;
    uint16_t rowDy = 0;
    uint16_t pointsizeHeight = 0;
    int32_t alignmentDy = 0;
    int32_t spaceDx = 0;
    int32_t gapDx = 0;
    int32_t spacevalDx = 0;
    int32_t marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    uint16_t outlineDiameter = 0;
    int32_t outlineRadiusX = 0;
    int32_t outlineRadiusY = 0;
    uint16_t fontStretchX = 1024;
    uint16_t fontStretchY = 0;
    uint16_t chartingFontWidth = 1024;
    uint16_t chartingRowCount = 0;
    Rect chartcellBounds;
    uint8_t chartcellBoundsAlignment = 255;
    // Style modifiers, in outline units of the character box (0..65535).
    int32_t cutoutStyleOffsetX = 0;
    int32_t cutoutStyleOffsetY = 0;
    int32_t cutoutStyleBottomY = 0;
    int32_t rotationStylePivotY = 0;
    int32_t staggeredStyleMaxOffsetY = 0;
    int32_t recipeXOffset = 0;
    int32_t recipeYOffset = 0;
    uint16_t recipeAngle = 0;
    int32_t shadowBaseline = 0;     // chart units below the chart's origin
    int32_t shadowBaselineInEm = 0; // the same line in a character's em
};

TypeLayout& TheTypeLayout();

// Opening copies the record into the layout state; 15 when one is open, 17 for nothing to draw.
uint16_t OpenTheTypemessage(const Typemessage& message, bool withFont);
// Opens with the font for charting; nothing to draw also clears the caller's progress word.
uint16_t OpenToLayOut(Typemessage* message);
// Stores the progress word and the chart back into the caller's record.
uint16_t CloseTheTypemessage(Typemessage* message, bool withFont);
void ApplyRedundantModifiers(Typemessage* message);
uint16_t ModifyOutlineDiameter(uint16_t diameter, uint16_t style);

// Foundry calls; the index is mirrored for horizontally flipped messages.
uint16_t Forge(uint16_t command, void* data, int16_t a, int16_t b);
uint16_t GetCharMetrics(FoundryCharMetrics* metrics, int16_t i);
// From character a's pen to character b's with the font's kerning (em fractions); unsupported by a foundry
// without kerning.
uint16_t GetPairAdvance(int32_t* advance, int16_t a, int16_t b);
// Commands 3 to 6: the flag, false when the foundry does not answer.
bool TestChar(uint16_t command, int16_t i);
// True when the two characters have different images.
bool CompareCharImages(int16_t i, int16_t j);

// Ink height scales of the open message.
int32_t TypesetYScale(int32_t v);
int32_t TypesetXScale(int32_t v);
int32_t DivideByFontStretch(int32_t v);

// Sets the row, spacing and margin parameters after measuring.
void SetTheParameters();
bool BackgroundVisible(const uint32_t* colours);
// The message bounds on the device, widened by the effect; changed when the effect widened them.
uint16_t BoundMessage(bool* changed, Rect* rect, Typemessage* message);
