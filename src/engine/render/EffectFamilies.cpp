// The table of effect families by number.
#include "engine/effects/EffectData.h"
#include "engine/render/BalloonFamily.h"
#include "engine/render/BlockFamily.h"
#include "engine/render/LayerFamily.h"
#include "engine/render/OutlinesFamily.h"
#include "engine/render/PerspectiveFamily.h"
#include "engine/render/PlainFamily.h"
#include "engine/render/ShadowFamily.h"
#include "engine/render/StrataFamily.h"
#include "engine/type/EffectFamily.h"

// Returns a shared instance for the number. The objects are built on the first call and live until
// the program ends, so callers may keep the reference but do not own it. As every message shares
// them, what changes while drawing belongs in the layout or drawing state.
const EffectFamily& FamilyOf(uint8_t family)
{
    static const PlainFamily plain;
    static const StrataFamily strata;
    static const OutlinesFamily outlines;
    static const BalloonFamily balloon;
    // One class serves both shadow kinds; the flag tells the two instances apart.
    static const ShadowFamily anchored(false);
    static const ShadowFamily floating(true);
    static const LayerFamily layer;
    static const BlockFamily block;
    static const PerspectiveFamily perspective;
    switch (family) {
    case EffectData::kStrata:
        return strata;
    case EffectData::kOutlines:
        return outlines;
    case EffectData::kBalloon:
        return balloon;
    case EffectData::kAnchoredShadow:
        return anchored;
    case EffectData::kFloatingShadow:
        return floating;
    case EffectData::kLayer:
        return layer;
    case EffectData::kBlock:
        return block;
    case EffectData::kPerspective:
        return perspective;
    // An unlisted number draws as Plain, so there is always a family.
    default:
        return plain;
    }
}
