/*
 * Stores the changed value first and then calls buildCannedEffectCustomData, so the rebuild works
 * from the new code, use or placement.
 */
#include "engine/catalogues/mutableCustEffect.h"

void mutableCustEffect::setEffectCode(EffectCode code)
{
    _effectCode = _initEffectCode = code;
    buildCannedEffectCustomData();
}

void mutableCustEffect::setEffectUse(int use)
{
    _effectUse = use;
    buildCannedEffectCustomData();
}

void mutableCustEffect::setPlacementType(uint8_t placementType)
{
    _plmType = placementType;
    buildCannedEffectCustomData();
}

void mutableCustEffect::choose(uint16_t index, int list)
{
    // The index belongs to the lists as they stand, so the code is looked up before the rebuild.
    _effectCode = editCannedEffectCustomDataHighlight(index, list);
    buildCannedEffectCustomData();
}
