#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Rect.h"
#include "engine/shapes/BasicShapeFoundry.h"
#include "engine/shapes/DapBasicShape.h"
#include "engine/type/Typemessage.h"

// A basic shape converted to a one-character typemessage, with the glyph source it needs.
class BasicShapeMessage
{
public:
    // full: also reads the graphic's aspect (and, for a plain shape, fills the placement).
    BasicShapeMessage(const DapBasicShape& shape, bool full);
    BasicShapeMessage(const BasicShapeMessage&) = delete;
    BasicShapeMessage& operator=(const BasicShapeMessage&) = delete;

    Typemessage& Message() { return mMessage; }
    bool IsSpecialFill() const { return mSpecialFill; }
    uint16_t Result() const { return mResult; }

private:
    Typemessage mMessage;
    bool mSpecialFill = false;
    uint16_t mResult = 0;
    std::optional<BasicShapeFoundry> mFoundry;
};

// Entry points: they clear the engine result on entry, return it and never throw.
uint16_t DaptypeDrawBasicShape(DapBasicShape* shape) noexcept;
uint16_t DaptypeBoundBasicShape(Rect* rect, DapBasicShape* shape) noexcept;
// Stores the redraw level into the old record's progress word.
uint16_t DaptypeUpdateBasicShape(DapBasicShape* oldShape, const DapBasicShape* newShape) noexcept;
uint16_t DaptypeCannedShapeData(ShapeData* shape, uint16_t number) noexcept;
// Replaces each given argument (null ones are skipped) by its mirror image: the placement, the canned
// shape number and the alignment byte.
uint16_t DaptypeFindComplements(Placement* placement, uint16_t* shape, uint8_t* alignment) noexcept;
uint16_t DaptypeCannedDefaultAlignment(uint8_t* alignment, uint8_t placementType, uint16_t effectCode,
                                       int16_t effectClass, uint16_t shapeNumber) noexcept;
