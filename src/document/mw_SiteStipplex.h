#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "document/mw_Site.h"
#include "engine/catalogues/mutablePresetEffectSpec.h"
#include "engine/effectobjects/mw_EffectStipplex.h"

// The site of the kinds the engine draws wholly from their effect (basic shapes and fills). It holds
// an effect object that inspectors and controls edit directly; the site observes the effect's whole
// value, its data, modifiers and shape, pushes each change into the model site and registers the old
// value as an undo step named "Effect Changed". A change of the current surface (the surface the
// colour controls edit) is pushed and not undoable. The effect object is made from the model site
// when first asked for: opening a project makes none, as the engine draws from the model site.
class mw_SiteStipplex : public mw_Site
{
    Q_OBJECT

public:
    explicit mw_SiteStipplex(const HORef<SSite>& site);
    ~mw_SiteStipplex() override;

    // Null only without a model site (reported).
    [[nodiscard]] mw_EffectStipplex* effect() const { return mEffect ? mEffect.get() : makeEffect(); }
    // Installs another effect object: observed, pushed whole into the model site, and the old one
    // becomes the undo step (none for the first).
    void setEffect(const std::shared_ptr<mw_EffectStipplex>& effect);

    // Each flip is one undo step named "Flip Horizontal" or "Flip Vertical".
    void flipHorz() { flip(true); }
    void flipVert() { flip(false); }

    // The current look as a preset (font "Arial"); none (reported) without an effect or model site.
    [[nodiscard]] std::optional<mutablePresetEffectSpec> presetEffectSpec() const;
    // Applies shape, effect code, modifiers, colours, default colour, gradient and alignment as one
    // undo step; the placement follows the model's, which a shape may change.
    void setPresetEffectSpec(const ::presetEffectSpec& preset);

    // Undo targets: set the effect's value, which the observation pushes and registers again.
    void updateSiteWithNewEffectValue(const SEffect& effect);
    void updateSiteWithNewEffectDataValue(const SEffectData& data);
    void updateSiteWithNewEffectModifiers(uint16_t modifiers);
    void updateSiteWithNewEffectShape(uint8_t shapeId);

signals:
    void effectReplaced();
    void presetEffectSpecChanged();

protected:
    void forwardRedrawSignals() override;
    void initEffects() override;
    [[nodiscard]] QCborValue encodeEffect() const override;
    bool decodeEffect(const QCborValue& archive) override;
    // Runs the change on the effect without pushing or registering it (values that reach the model
    // with the next push of the whole effect).
    template <class Change> void changeEffectUnobserved(Change&& change)
    {
        mw_EffectStipplex* target = effect();
        if (!target)
            return;
        const bool ignoring = std::exchange(mIgnoreEffect, true);
        change(*target);
        mIgnoreEffect = ignoring;
        rememberEffect();
    }

private:
    // Makes the effect object from the model site and observes it; the model site already holds it.
    mw_EffectStipplex* makeEffect() const;
    void flip(bool horizontal);
    void startObservingEffect();
    void stopObservingEffect();
    void rememberEffect();
    // Applies a part of the effect to the model site (the whole effect when `part` is null).
    void push(void (mw_EffectStipplex::*part)(EffectSiteRecord*) const, bool redraw);
    void pushWhole();
    void observeEffectValue();
    void observeEffectDataValue();
    void observeEffectModifiers();
    void observeEffectShape();
    void observeEffectCurrentSurface();
    template <class Restore> void registerEffectUndo(Restore restore);

    // Made on first use (makeEffect), hence mutable.
    mutable std::shared_ptr<mw_EffectStipplex> mEffect;
    mutable std::vector<QMetaObject::Connection> mEffectConnections;
    bool mIgnoreEffect = false;
    // The values last seen: what an observed change replaced.
    mutable SEffect mSeenEffect;
};
