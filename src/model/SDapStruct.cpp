#include "model/SDapStruct.h"

#include "engine/core/DaptypePlacement.h"
#include "foundation/cf_Failure.h"
#include "model/CheckDapResult.h"
#include "model/SDapGraphic.h"
#include "model/SDapGroup.h"
#include "model/SSite.h"

std::unique_ptr<SDapStruct> SDapStruct::BuildDapStructure(SSite& site, const SMergeValues*,
                                                          uint16_t drawFlags)
{
    return CF_GUARDED(std::unique_ptr<SDapStruct>(), [&] {
        switch (site.Kind()) {
        case SSite::kGraphicKind:
        case SSite::kPhotoFrameKind:
            return std::unique_ptr<SDapStruct>(std::make_unique<SDapGraphic>(site, drawFlags));
        case SSite::kGroupKind:
            return std::unique_ptr<SDapStruct>(std::make_unique<SDapGroup>(site));
        case SSite::kFillKind:
        case SSite::kBasicShapeKind:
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
