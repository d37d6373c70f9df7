#pragma once

#include "engine/effectobjects/mw_EffectStipplex.h"
#include "engine/effects/SGraphicEffect.h"

// The effect object of vector-graphic sites: the effect plus the graphic's own colour record, onto
// whose colour bits the colour-set choices are mapped. The colour bits hold the colour set in their low
// bits, 0x2000 reverse, 0x4000 lighten and 0x8000 "the chosen set replaces the graphic's own colours";
// 0x0800 and 0x1000 belong to the graphic and are carried over.
class p_EffectGraphicVector : public mw_EffectStipplex
{
    Q_OBJECT
    Q_PROPERTY(SGraphicEffect graphicEffectData READ graphicEffectData WRITE setGraphicEffectData NOTIFY
                   graphicEffectDataChanged)

public:
    static constexpr int16_t kVectorGraphicType = 3;
    static constexpr uint16_t kOwnColorsetID = 0xF000;
    static constexpr uint16_t kUseColorset = 0x8000;
    static constexpr uint16_t kLightenBit = 0x4000;
    static constexpr uint16_t kReverseBit = 0x2000;
    static constexpr uint16_t kGraphicBits = 0x1800;

    static std::unique_ptr<p_EffectGraphicVector> withSEffect(const SEffect& effect);
    // The site record's effect, then its graphic's colour record; none (reported) without a site.
    static std::unique_ptr<p_EffectGraphicVector> withSSite(const EffectSiteRecord* site);

    // The effect object's archive, then the colour record under "graphicEffectData".
    void initWithCoder(const QCborMap& archive) override;
    void encodeWithCoder(QCborMap* archive) const override;
    [[nodiscard]] std::unique_ptr<mw_Effect> copy() const override;
    // The effect, then the graphic's colour record.
    void applyToSSite(EffectSiteRecord* site) override;

    const SGraphicEffect& graphicEffectData() const { return _gEffect; }
    void setGraphicEffectData(const SGraphicEffect& graphicEffect);

    // On a vector graphic: 0 (or its own colours while they are the default) shows the graphic's own
    // colours; any other set replaces them.
    void setColorsetId(quint16 colorsetId) override;

signals:
    void graphicEffectDataChanged();

protected:
    int16_t daptypeClass() const override;
    void updateColorsBank() override;

private:
    SGraphicEffect _gEffect;
};
