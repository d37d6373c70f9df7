#pragma once

#include <cstdint>

#include "engine/effects/SEffect.h"
#include "engine/effects/SEffectData.h"
#include "engine/effects/SGraphicEffect.h"

// The parts of a site record that the effect objects read and write: the effect, its data, shape,
// modifiers and current surface, and a vector graphic's colour record. The model's site record answers
// it (SSiteEffectRecord), so the engine's effect objects never name the model.
class EffectSiteRecord
{
public:
    virtual ~EffectSiteRecord() = default;

    [[nodiscard]] virtual SEffect GetEffect() const = 0;
    virtual void SetEffect(const SEffect& effect) = 0;
    virtual void SetEffectData(const SEffectData& data) = 0;
    virtual void SetShapeId(uint8_t shapeId) = 0;
    virtual void SetModifiers(uint16_t modifiers) = 0;
    virtual void SetCurrentSurface(uint16_t surface) = 0;
    [[nodiscard]] virtual SGraphicEffect GetGraphicEffect() const = 0;
    virtual void SetGraphicEffect(const SGraphicEffect& effect) = 0;
};
