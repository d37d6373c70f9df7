/*
 * Passes the effect objects' reads and writes on to the site held by reference: effects, effect
 * data and graphic effects through the site's own accessors, but shape, modifiers and current
 * surface straight into its record, without a setter in between.
 */
#include "model/SSiteEffectRecord.h"

#include "model/SSite.h"

SEffect SSiteEffectRecord::GetEffect() const
{
    return mSite.GetEffect();
}

void SSiteEffectRecord::SetEffect(const SEffect& effect)
{
    mSite.SetEffect(effect);
}

void SSiteEffectRecord::SetEffectData(const SEffectData& data)
{
    mSite.SetEffectData(data);
}

void SSiteEffectRecord::SetShapeId(uint8_t shapeId)
{
    mSite.GetSiteStruct().shapeId = shapeId;
}

void SSiteEffectRecord::SetModifiers(uint16_t modifiers)
{
    mSite.GetSiteStruct().modifiers = modifiers;
}

void SSiteEffectRecord::SetCurrentSurface(uint16_t surface)
{
    mSite.GetSiteStruct().currentSurface = surface;
}

SGraphicEffect SSiteEffectRecord::GetGraphicEffect() const
{
    return mSite.GetGraphicEffect();
}

void SSiteEffectRecord::SetGraphicEffect(const SGraphicEffect& effect)
{
    mSite.SetGraphicEffect(effect);
}
