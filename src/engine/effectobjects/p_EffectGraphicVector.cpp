/*
 * Keeps a site's effect together with its graphic's colour record and moves the pair between site
 * records, CBOR archives and copies. A colour-set choice is written into the record's colour word
 * by setColorsetId; updateColorsBank reads that word and the default-colour flag to decide which
 * id the bank is built from. Load, save and apply run the base class first and then handle the
 * record.
 */
#include "engine/effectobjects/p_EffectGraphicVector.h"

#include "engine/device/ColorArrays.h"
#include "engine/effectobjects/EffectRecordCoding.h"
#include "engine/effectobjects/EffectSiteRecord.h"
#include "engine/effects/DaptypeEffects.h"
#include "foundation/cf_Failure.h"

namespace {

const QString kGraphicEffectArchiveKey = QStringLiteral("graphicEffectData");

} // namespace

std::unique_ptr<p_EffectGraphicVector> p_EffectGraphicVector::withSEffect(const SEffect& effect)
{
    return make<p_EffectGraphicVector>(effect);
}

std::unique_ptr<p_EffectGraphicVector> p_EffectGraphicVector::withSSite(const EffectSiteRecord* site)
{
    if (!hasSite(site))
        return nullptr;
    // The bank is built while the colour record is still all zero; the record then comes from the site
    // as it stands, with nothing recomputed.
    std::unique_ptr<p_EffectGraphicVector> object = withSEffect(site->GetEffect());
    // Assigned directly, not through setGraphicEffectData, so loading from a site announces no
    // change of the record.
    object->_gEffect = site->GetGraphicEffect();
    return object;
}

void p_EffectGraphicVector::initWithCoder(const QCborMap& archive)
{
    mw_EffectStipplex::initWithCoder(archive);
    _gEffect = NSCoderSGraphicEffectExt::decodeGraphicEffectForKey(archive, kGraphicEffectArchiveKey);
}

void p_EffectGraphicVector::encodeWithCoder(QCborMap* archive) const
{
    mw_EffectStipplex::encodeWithCoder(archive);
    NSCoderSGraphicEffectExt::encodeGraphicEffectForKey(archive, _gEffect, kGraphicEffectArchiveKey);
}

std::unique_ptr<mw_Effect> p_EffectGraphicVector::copy() const
{
    std::unique_ptr<p_EffectGraphicVector> object = make<p_EffectGraphicVector>(_effect);
    object->setGraphicEffectData(_gEffect);
    return object;
}

void p_EffectGraphicVector::applyToSSite(EffectSiteRecord* site)
{
    if (!hasSite(site))
        return;
    mw_EffectStipplex::applyToSSite(site);
    site->SetGraphicEffect(_gEffect);
}

void p_EffectGraphicVector::setGraphicEffectData(const SGraphicEffect& graphicEffect)
{
    _gEffect = graphicEffect;
    didChangeValueForKey("graphicEffectData");
}

int16_t p_EffectGraphicVector::daptypeClass() const
{
    const int16_t type = effectType();
    int16_t colourClass = kNoClass;
    // The graphic's category takes part only for a vector graphic; other types pass 0. A nonzero
    // result from the lookup counts as having no class.
    if (DaptypeGetClass(&colourClass, effectCode().Code, type, {},
                        type == kVectorGraphicType ? _gEffect.wCategory : 0) != 0)
        return kNoClass;
    return colourClass;
}

void p_EffectGraphicVector::setColorsetId(quint16 colorsetId)
{
    if (effectType() != kVectorGraphicType) {
        mw_EffectStipplex::setColorsetId(colorsetId);
        return;
    }
    // The eight ids 0xF000 to 0xF007 count as the graphic's own colours, but only while the
    // default flag is already set; otherwise they are handled like a chosen set.
    const bool useDefault =
        colorsetId == 0 || (uint16_t(colorsetId & ~7u) == kOwnColorsetID && defaultColor());
    uint16_t id = useDefault ? 1 : colorsetId;
    uint16_t bits = id;
    // The flags are tested on the requested id, not on the replaced one, so lighten and reverse
    // survive even when the default id 1 is used.
    if (colorsetId & kColorsetLightened)
        bits |= kLightenBit;
    if (colorsetId & kColorsetReversed)
        bits |= kReverseBit;
    // The base class gets the even id while the colour word keeps the low bit: of a requested 5,
    // it gets 4 and the word holds 5 plus 0x8000.
    if (!useDefault) {
        id = uint16_t(id & ~1u);
        bits |= kUseColorset;
    }
    // The flag and the colour word are both inputs of updateColorsBank, so they are stored before
    // the id goes to the base class.
    setDefaultColor(useDefault);
    // The word is rewritten whole, so the graphic's 0x1800 bits must be merged in first; for a
    // bitmap they are dropped.
    if (_gEffect.bBitmap == 0)
        bits |= _gEffect.wGraphicColor & kGraphicBits;
    _gEffect.wGraphicColor = bits;
    mw_EffectStipplex::setColorsetId(id);
    didChangeValueForKey("graphicEffectData");
}

void p_EffectGraphicVector::updateColorsBank()
{
    if (_gEffect.bBitmap != 0 && !(_gEffect.wGraphicColor & kUseColorset)) {
        // A bitmap showing its own colours keeps only the transform bits of its colour record.
        assignColorsetId(uint16_t(kOwnColorsetID + 2 * ((_gEffect.wGraphicColor >> 13) & 3)));
        return;
    }
    if (defaultColor() && effectType() == kVectorGraphicType) {
        assignColorsetId(kOwnColorsetID);
        return;
    }
    mw_EffectStipplex::updateColorsBank();
}
