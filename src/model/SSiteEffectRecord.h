#pragma once

#include "engine/effectobjects/EffectSiteRecord.h"

class SSite;

// A site as the effect objects read and write it. Holds the site by reference for one call or a short
// scope; it does not keep the site alive.
class SSiteEffectRecord final : public EffectSiteRecord
{
public:
    explicit SSiteEffectRecord(SSite& site) : mSite(site) {}

    [[nodiscard]] SEffect GetEffect() const override;
    void SetEffect(const SEffect& effect) override;
    void SetEffectData(const SEffectData& data) override;
    void SetShapeId(uint8_t shapeId) override;
    void SetModifiers(uint16_t modifiers) override;
    void SetCurrentSurface(uint16_t surface) override;
    [[nodiscard]] SGraphicEffect GetGraphicEffect() const override;
    void SetGraphicEffect(const SGraphicEffect& effect) override;

private:
    SSite& mSite;
};
