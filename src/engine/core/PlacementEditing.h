#pragma once

#include <cstdint>

#include "engine/core/APoint.h"
#include "engine/core/Calclib.h"
#include "engine/core/Placement.h"
#include "engine/core/Rect.h"

// Edits of a placement as a whole: resizing, scaling, layout and group changes, alignment, fitting,
// type change, complements and the hit test. Every edit ends with ValidatePlacement.
namespace PlacementEditing {

// Anchor nibbles (high: length, low: breadth).
constexpr uint8_t kAnchorStart = 0;  // keep the left (top) edge
constexpr uint8_t kAnchorCentre = 1; // keep the centre
constexpr uint8_t kAnchorEnd = 2;    // keep the right (bottom) edge; 3 and above leave the size alone

// Layout modes.
constexpr int kLayoutMoveOnly = 0;
constexpr int kLayoutScale = 1;
constexpr int kLayoutScaleByAngle = 2;
constexpr int kLayoutScaleInPlace = 3;
constexpr int kLayoutScaleByAngleInPlace = 4;

// Alignism bits.
constexpr uint8_t kAlignLeft = 0x01;
constexpr uint8_t kAlignRight = 0x02;
constexpr uint8_t kAlignMatchWidth = 0x04;
constexpr uint8_t kAlignTop = 0x10;
constexpr uint8_t kAlignBottom = 0x20;
constexpr uint8_t kAlignMatchHeight = 0x40;
constexpr int kAlignHorizontally = 1;
constexpr int kAlignVertically = 2;

void ResizePlacement(Placement* placement, uint16_t length, uint16_t breadth, uint8_t anchor);
void ScalePlacement(Placement* placement, uint16_t num, uint16_t den);
// Resizes to the aspect width:height, then ResizePlacement with the anchor; no aspect leaves it alone.
void ProportionPlacement(Placement* placement, uint16_t width, uint16_t height, uint8_t anchor);
// size may be null. A zero old size leaves that ratio at 1.
void LayoutEditPlacement(Placement* placement, uint16_t* size, uint16_t oldWidth, uint16_t oldHeight,
                         uint16_t newWidth, uint16_t newHeight, int mode);
void GroupEditPlacement(Placement* placement, uint16_t* size, const Placement& oldGroup,
                        const Placement& newGroup, int mode);
void PivotEditPlacement(Placement* placement, uint16_t num, uint16_t den, Calclib::Angle angle, int16_t cx,
                        int16_t cy);
void LikewiseEditPlacement(Placement* placement, const Placement& before, const Placement& after);

// The page-relative alignment (kAlign* bits) of an alignment byte for a placement's angle.
uint8_t GetAlignism(const Placement& placement, uint8_t alignment);
void AlignPlacement(Placement* placement, uint8_t alignment, const Placement& reference,
                    uint8_t referenceAlignment, int flags);
void FitPlacementToRectangle(Placement* placement, const Rect& rect);
void BuildRectanglePlacement(Placement* placement, const Rect& rect, int16_t stretch);
void ChangePlacementType(Placement* placement, uint8_t type);
void ComplementPlacement(Placement* placement);
bool PointInPlacement(const Placement& placement, int16_t x, int16_t y);

} // namespace PlacementEditing
