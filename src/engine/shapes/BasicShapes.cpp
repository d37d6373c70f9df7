/*
 * Lets the message code draw, measure and update a basic shape by presenting it as a message of
 * one character. Each of these entry points builds a temporary BasicShapeMessage from the caller's
 * shape and hands its message on; drawing and updating then copy the progress back, because the
 * message dies with the call. The remaining functions pass their questions to the canned shapes
 * and the placement editing.
 */
#include "engine/shapes/BasicShapes.h"

#include "engine/core/PlacementEditing.h"
#include "engine/dap/DapReader.h"
#include "engine/dap/DaptypeGuard.h"
#include "engine/device/d_Quartz.h"
#include "engine/shapes/CannedShapes.h"
#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

namespace {

constexpr uint16_t kShapeLineSpacing = 1126;
constexpr uint16_t kShapeStyleMask = 0x863C;
constexpr uint16_t kSpecialFillExcluded = 0x07F0;
constexpr uint8_t kLayeredStyle = 2;

// The fill can take over the message background only for a plain shape: no graphic, no effect
// style, at most one stage, and no visible background of its own that would be lost.
bool QualifiesAsSpecialFill(const DapBasicShape& s)
{
    return s.graphicData.empty() && s.recipe.family == EffectData::kPlain && s.recipe.style == 0 &&
           s.recipe.stages <= 1 && !BackgroundVisible(s.colours) && !(s.style & kSpecialFillExcluded);
}

} // namespace

BasicShapeMessage::BasicShapeMessage(const DapBasicShape& s, bool full)
{
    Typemessage& m = mMessage;
    m.placement = s.placement;
    m.charCount = 1;
    m.pointSize = 0;
    m.lineSpacing = kShapeLineSpacing;
    m.letterGap = 0;
    m.wordSpace = 1024;
    m.fontStretch = 0;
    m.rotation = s.rotation;
    m.outlineWidth = s.outlineWidth;
    m.style = uint16_t(s.style & kShapeStyleMask);
    m.recipe = s.recipe;
    if (m.recipe.family == EffectData::kLayer || m.recipe.family == EffectData::kBlock)
        m.recipe.style = uint8_t(m.recipe.style | kLayeredStyle);
    m.shape = s.shape;
    m.backgroundShape = s.backgroundShape;
    m.alignment = s.alignment;
    m.colours = s.colours;
    m.progress = s.progress;
    mSpecialFill = QualifiesAsSpecialFill(s);
    // Skipping two entries puts the shape's entry 2 where the message looks for entry 0; a null
    // table stays null.
    if (mSpecialFill) {
        // The shape's own fill and outline paint the message background in the shape's outline.
        m.colours = s.colours ? s.colours + 2 : nullptr;
        m.backgroundShape = s.shape;
    }
    // The placement's sides serve as the aspect unless a graphic is read in full, when the width
    // and height of its header replace them. Bounding and updating pass false and so do not read
    // the graphic here.
    uint16_t aspectX = s.placement.length, aspectY = s.placement.breadth;
    if (full) {
        if (!s.graphicData.empty()) {
            GraphicData header;
            mResult = DapReader::DapStudioFunction(&header, nullptr, nullptr, s.graphicData, -1, false);
            aspectX = header.width;
            aspectY = header.height;
        } else {
            m.alignment = CannedShapes::kArcAlignment;
        }
    }
    mFoundry.emplace(s.graphicData, aspectX, aspectY, mSpecialFill);
    // The message points into this object's own foundry, so it must not be used after the object
    // is gone.
    m.foundry = &*mFoundry;
}

uint16_t DaptypeDrawBasicShape(DapBasicShape* shape) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        if (const uint16_t result = DrawOpen(0))
            return result;
        // A failed conversion still goes through DrawClose below; only a failed DrawOpen returns
        // without it.
        BasicShapeMessage converted(*shape, true);
        uint16_t result = converted.Result();
        if (result == 0) {
            result = DrawMessage(&converted.Message());
            shape->progress = converted.Message().progress;
        }
        DrawClose();
        return result;
    });
}

uint16_t DaptypeBoundBasicShape(Rect* rect, DapBasicShape* shape) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        BasicShapeMessage converted(*shape, false);
        bool changed = false;
        return BoundMessage(&changed, rect, &converted.Message());
    });
}

uint16_t DaptypeUpdateBasicShape(DapBasicShape* oldShape, const DapBasicShape* newShape) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        // Graphics are compared by address and length, not by content, so equal bytes in another
        // buffer count as a change. Progress is then set to -2 and UpdateMessage is not asked at
        // all.
        if (oldShape->graphicData.data() != newShape->graphicData.data() ||
            oldShape->graphicData.size() != newShape->graphicData.size()) {
            oldShape->progress = -2;
            return 0;
        }
        BasicShapeMessage before(*oldShape, false);
        BasicShapeMessage after(*newShape, false);
        const uint16_t result = UpdateMessage(&before.Message(), after.Message());
        oldShape->progress = before.Message().progress;
        return result;
    });
}

uint16_t DaptypeCannedShapeData(ShapeData* shape, uint16_t number) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        *shape = CannedShapes::Shape(number);
        return 0;
    });
}

uint16_t DaptypeFindComplements(Placement* placement, uint16_t* shape, uint8_t* alignment) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        // Each of the three pointers may be null to leave that part out. The placement is
        // complemented on a copy and stored in one assignment.
        if (placement) {
            Placement complement = *placement;
            PlacementEditing::ComplementPlacement(&complement);
            *placement = complement;
        }
        if (shape)
            *shape = CannedShapes::ComplementCannedShape(*shape);
        if (alignment)
            *alignment = CannedShapes::ComplementAlignment(*alignment);
        return 0;
    });
}

uint16_t DaptypeCannedDefaultAlignment(uint8_t* alignment, uint8_t placementType, uint16_t effectCode,
                                       int16_t effectClass, uint16_t shapeNumber) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        *alignment =
            CannedShapes::CannedDefaultAlignment(placementType, effectCode, effectClass, shapeNumber);
        return 0;
    });
}
