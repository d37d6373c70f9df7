/*
 * Answers the type engine's questions about a font whose one character is the shape. The long side
 * of the shape fills the em square and the short side is squeezed in proportion; metrics and
 * outline must apply the same squeeze to agree. For a special fill the character reports itself as
 * a blank without ink, which leaves the painting to the message background.
 */
#include "engine/shapes/BasicShapeFoundry.h"

#include "engine/core/Calclib.h"
#include "engine/dap/DapReader.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/PathBuilding.h"

BasicShapeFoundry::BasicShapeFoundry(std::span<const uint8_t> graphic, uint16_t aspectX, uint16_t aspectY,
                                     bool specialFill)
    : mGraphic(graphic), mAspectX(aspectX ? aspectX : 1), mAspectY(aspectY ? aspectY : 1),
      mSpecialFill(specialFill)
{}

uint16_t BasicShapeFoundry::Forge(uint16_t command, void* data, int16_t, int16_t, uint16_t, uint16_t)
{
    const bool wide = mAspectY < mAspectX;
    // An aspect of 200 by 100 gives 65528 * 100 / 200 = 32764 for the short side. The 32-bit
    // product holds even 65528 * 65535, and the constructor's minimum of 1 keeps the divisor from
    // being zero.
    const uint16_t squeezed = wide ? uint16_t(uint32_t(kEmBottom) * mAspectY / mAspectX)
                                   : uint16_t(uint32_t(kEmBottom) * mAspectX / mAspectY);
    switch (command) {
    case kGlobalMetrics: {
        auto* m = static_cast<FoundryGlobalMetrics*>(data);
        m->ascentLine = kEmTop;
        m->xHeightLine = kEmTop;
        m->baseLine = wide ? squeezed : kEmBottom;
        m->descentLine = wide ? squeezed : kEmBottom;
        m->spaceWidth = 0;
        m->metricsAvailable = 1;
        return 0;
    }
    case kEndOfUse:
        return 0;
    case kCharMetrics: {
        auto* m = static_cast<FoundryCharMetrics*>(data);
        m->smallestY = kEmTop;
        m->width = wide ? kEmBottom : squeezed;
        m->largestY = wide ? squeezed : kEmBottom;
        return 0;
    }
    case kHasInk:
        return Answer(data, mSpecialFill ? 0 : 1);
    case kIsWordSpace:
    case kIsLineBreak:
        return Answer(data, mSpecialFill ? 1 : 0);
    case kOutline:
    case kMeasuringOutline: {
        // The ratio used below is a fraction of 65536: 100 to 200 gives 32768, one half. Only the
        // shorter axis is scaled, and equal aspects need no scaling. An error from the reader
        // returns before the squeeze.
        auto* outline = static_cast<Outline*>(data);
        if (mGraphic.empty()) {
            BuildRectanglePath(outline);
        } else {
            BuildPathStart(outline);
            if (const uint16_t result =
                    DapReader::DapStudioFunction(nullptr, nullptr, outline, mGraphic, 0, false))
                return result;
        }
        // Squeeze the square box to the aspect.
        if (mAspectX < mAspectY)
            Calclib::Scale16Uncoordinates(outline->x.data(), outline->count,
                                          Calclib::DivideUnsigned(uint32_t(mAspectX) << 16, mAspectY));
        else if (mAspectY < mAspectX)
            Calclib::Scale16Uncoordinates(outline->y.data(), outline->count,
                                          Calclib::DivideUnsigned(uint32_t(mAspectY) << 16, mAspectX));
        return 0;
    }
    default:
        return TYPERESULT_UNSUPPORTED_FOUNDRY;
    }
}
