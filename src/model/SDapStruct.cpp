#include "model/SDapStruct.h"

#include "engine/core/DaptypePlacement.h"
#include "foundation/cf_Failure.h"
#include "model/CheckDapResult.h"
#include "model/SSite.h"

std::unique_ptr<SDapStruct> SDapStruct::BuildDapStructure(SSite& site, const SMergeValues*, uint16_t)
{
    return CF_GUARDED(std::unique_ptr<SDapStruct>(), [&] {
        switch (site.Kind()) {
        case SSite::kFillKind:
        case SSite::kBasicShapeKind:
        case SSite::kGraphicKind:
        case SSite::kPhotoFrameKind:
        case SSite::kGroupKind:
            // No element class draws these kinds yet: they show their empty frame.
            return std::unique_ptr<SDapStruct>();
        default:
            CF_FAIL();
        }
    });
}

int16_t SDapStruct::EffectFor(uint16_t kind)
{
    switch (kind) {
    case SSite::kFillKind:
        return 2;
    case SSite::kGraphicKind:
    case SSite::kPhotoFrameKind:
        return 3;
    case SSite::kBasicShapeKind:
        return 1;
    default:
        return 0;
    }
}

void SDapStruct::RotangleMapPlacement(Placement* placement, const Rect& source, const Rotangle& destination)
{
    CheckDapResult(DaptypeMapPlacement(placement, &source, &destination));
    constexpr uint16_t kLeast = 4;
    placement->length = std::max(placement->length, kLeast);
    placement->breadth = std::max(placement->breadth, kLeast);
}
