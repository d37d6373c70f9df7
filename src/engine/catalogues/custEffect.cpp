/*
 * Builds the four choice lists for an effect code and works out which code a choice in them would
 * give. Gradients are recognised by Ext and handled here, while other codes go to the Daptype
 * functions. The highlight indexes stored in the lists feed both editing and copying, and each
 * list's code leads to its names in effectRegistry.
 */
#include "engine/catalogues/custEffect.h"

#include "engine/catalogues/effectRegistry.h"
#include "engine/catalogues/mutableCustEffect.h"
#include "engine/effects/DaptypeEffects.h"
#include "foundation/cf_Failure.h"

custEffect::custEffect(EffectCode code, int use, uint8_t placementType)
    : _effectCode(code), _initEffectCode(code), _effectUse(use), _plmType(placementType)
{
    buildCannedEffectCustomData();
}

mutableCustEffect custEffect::mutableCopy() const
{
    // The effect is chosen before the variations, because each choice recomputes the lists and the
    // effect decides which variations exist.
    mutableCustEffect copy(_effectCode, _effectUse, _plmType);
    copy.setEffectHighlightIndex(effectHightlightIndex());
    copy.setVariation1HighlightIndex(variation1HighlightIndex());
    copy.setVariation2HighlightIndex(variation2HighlightIndex());
    copy.setVariation3HighlightIndex(variation3HighlightIndex());
    return copy;
}

void custEffect::buildCannedEffectCustomData()
{
    // Cleared to zero, not to the engine's "not offered" marks: the gradients fill in list 0 only.
    for (CusEffect& list : _cusEffect) {
        list = CusEffect();
        list.listCode = 0;
        list.defaultIndex = list.highlightIndex = list.initialIndex = 0;
    }
    if (_effectCode.Ext == kLinearGradient.Ext) {
        _cusEffect[0].highlightIndex = kLinearGradientEntry;
    } else if (_effectCode.Ext == kRadialGradient.Ext) {
        _cusEffect[0].listCode = 0;
        _cusEffect[0].highlightIndex = kRadialGradientEntry;
    } else {
        DaptypeCannedEffectCustomData(&_cusEffect, _effectCode.Code, _initEffectCode.Code,
                                      int16_t(_effectUse), _plmType);
    }
    // Set after the branches so that it holds whatever the engine wrote: the engine's 26 effects
    // plus the gradient entries 26 and 27.
    _cusEffect[0].listLength = kEffectListLength;
}

EffectCode custEffect::editCannedEffectCustomDataHighlight(uint16_t value, int index) const
{
    return CF_GUARDED(EffectCode{}, [&] {
        CF_FAIL_IF(index < 0 || index > 3);
        std::array<int16_t, 4> highlights{};
        for (size_t i = 0; i < highlights.size(); ++i)
            highlights[i] = _cusEffect[i].highlightIndex;
        // Only the chosen list changes; the other three highlights go along so that the engine
        // sees the whole combination.
        highlights[size_t(index)] = int16_t(value);
        // Gradients bypass the engine: value 26 in list 0 gives {0, 0x1000} directly, but 26 in
        // another list is an ordinary choice.
        if (index == 0 && value == kLinearGradientEntry)
            return kLinearGradient;
        if (index == 0 && value == kRadialGradientEntry)
            return kRadialGradient;
        uint16_t code = _effectCode.Code;
        // A nonzero result means the edit failed, so the current code is put back in case the call
        // had already changed it.
        if (DaptypeCannedEffectCustomEdit(&code, _effectCode.Code, _initEffectCode.Code, int16_t(_effectUse),
                                          _plmType, highlights) != 0)
            code = _effectCode.Code;
        return EffectCode{code, 0};
    });
}

QStringList custEffect::nameList(int index) const
{
    const CusEffect& list = _cusEffect[size_t(index)];
    // Tested before the list code is used, since a list that is not offered has no names to look
    // up.
    if (list.listLength == 0)
        return {};
    const effectRegistry* registry = effectRegistry::sharedInstance();
    return registry ? registry->nameListForCustEffectCode(list.listCode) : QStringList();
}

QString custEffect::listName(int index) const
{
    const CusEffect& list = _cusEffect[size_t(index)];
    if (list.listLength == 0)
        return {};
    const effectRegistry* registry = effectRegistry::sharedInstance();
    return registry ? registry->nameForCustEffectList(list.listCode) : QString();
}
