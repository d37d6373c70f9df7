/*
 * Keeps an editable effect object and the model site's record of that effect in step, and turns
 * edits into undo steps. Inspectors change the effect object directly; its signals reach the
 * observe methods, which compare the new value with mSeenEffect, push a change into the model site
 * and register the old value. An undo step sets the old value through the same setters, so the
 * observers run again and register the way back. The effect object is made on demand, and
 * mSeenEffect must match it when observation starts. mIgnoreEffect silences the observers while a
 * preset changes several values at once.
 */
#include "document/mw_SiteStipplex.h"

#include <utility>

#include "engine/effectobjects/EffectRecordValues.h"
#include "foundation/CReportError.h"
#include "model/SSite.h"
#include "model/SSiteEffectRecord.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"

namespace {

constexpr char kEffectChanged[] = "Effect Changed";
constexpr char kPresetFontName[] = "Arial";

} // namespace

mw_SiteStipplex::mw_SiteStipplex(const HORef<SSite>& site) : mw_Site(site) {}

// Both signals are chained to the redraw signal, so emitting one is enough to announce a redraw;
// setPresetEffectSpec() relies on this and sets no redraw flag itself.
void mw_SiteStipplex::forwardRedrawSignals()
{
    mw_Site::forwardRedrawSignals();
    for (auto signal : {&mw_SiteStipplex::presetEffectSpecChanged, &mw_SiteStipplex::effectReplaced})
        connect(this, signal, this, &mw_Site::needsRedrawChanged);
}

// The observations of the effect end with this object (Qt drops a receiver's connections when it goes),
// so closing a document does not undo them one by one first.
mw_SiteStipplex::~mw_SiteStipplex() = default;

void mw_SiteStipplex::initEffects()
{
    const HORef<SSite> site = modelSite();
    if (!site) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // The model site holds its effect record whole, as a push of the effect object leaves it (its
    // monochrome colours follow its colours); the object is made when first asked for.
    SSiteEffectRecord record(*site);
    record.SetEffect(record.GetEffect());
}

mw_EffectStipplex* mw_SiteStipplex::makeEffect() const
{
    const HORef<SSite> site = modelSite();
    if (!site) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    const SSiteEffectRecord record(*site);
    std::shared_ptr<mw_EffectStipplex> made(mw_EffectStipplex::withSSite(&record));
    if (!made)
        return nullptr;
    // Made on first use of a const accessor; the site itself is never a const object.
    auto* self = const_cast<mw_SiteStipplex*>(this);
    // The member must be set before observation starts, since startObservingEffect() reads mEffect
    // for the remembered value and as the sender of the connections. No push follows, because the
    // values have just come from the model site.
    mEffect = std::move(made);
    self->startObservingEffect();
    return mEffect.get();
}

void mw_SiteStipplex::setEffect(const std::shared_ptr<mw_EffectStipplex>& effect)
{
    // The effect in place becomes the undo step: made now if nothing asked for it yet.
    if (!mEffect && modelSite())
        makeEffect();
    if (effect == mEffect)
        return;
    // `old` shares ownership, so the replaced object lives on in the undo step and comes back as
    // the same object, not as a copy.
    const std::shared_ptr<mw_EffectStipplex> old = std::exchange(mEffect, effect);
    // Works from the stored connection handles, so it still detaches the old object although
    // mEffect already points to the new one. With a null effect only the signal follows, and the
    // next effect() makes a fresh object from the model site.
    stopObservingEffect();
    if (mEffect) {
        startObservingEffect();
        pushWhole();
        if (old)
            registerEffectUndo([old](mw_SiteStipplex& site) { site.setEffect(old); });
    }
    emit effectReplaced();
}

void mw_SiteStipplex::startObservingEffect()
{
    // The baseline has to be taken first: the observers measure a change against mSeenEffect, and
    // a stale one would put another object's values into the undo step.
    rememberEffect();
    mw_EffectStipplex* effect = mEffect.get();
    mEffectConnections = {
        connect(effect, &mw_EffectStipplex::effectStructValueChanged, this,
                &mw_SiteStipplex::observeEffectValue),
        connect(effect, &mw_EffectStipplex::effectDataStructValueChanged, this,
                &mw_SiteStipplex::observeEffectDataValue),
        connect(effect, &mw_EffectStipplex::modifiersChanged, this, &mw_SiteStipplex::observeEffectModifiers),
        connect(effect, &mw_EffectStipplex::shapeIdChanged, this, &mw_SiteStipplex::observeEffectShape),
        connect(effect, &mw_EffectStipplex::currentSurfaceChanged, this,
                &mw_SiteStipplex::observeEffectCurrentSurface),
    };
}

void mw_SiteStipplex::stopObservingEffect()
{
    for (const QMetaObject::Connection& connection : mEffectConnections)
        disconnect(connection);
    mEffectConnections.clear();
}

void mw_SiteStipplex::rememberEffect()
{
    if (mEffect)
        mSeenEffect = mEffect->effect();
}

void mw_SiteStipplex::push(void (mw_EffectStipplex::*part)(EffectSiteRecord*) const, bool redraw)
{
    const HORef<SSite> site = modelSite();
    if (!site || !mEffect)
        return;
    SSiteEffectRecord record(*site);
    (mEffect.get()->*part)(&record);
    if (redraw)
        setNeedsRedraw(true);
}

void mw_SiteStipplex::pushWhole()
{
    const HORef<SSite> site = modelSite();
    if (!site || !mEffect)
        return;
    SSiteEffectRecord record(*site);
    mEffect->applyToSSite(&record);
    setNeedsRedraw(true);
}

// `restore` is copied into the step with the values it captured, so these outlast the observer
// that read them. Without an undo manager, or while registration is switched off, nothing is
// registered and the change itself stands.
template <class Restore> void mw_SiteStipplex::registerEffectUndo(Restore restore)
{
    pf::UndoManager* undo = undoManager();
    if (!undo || !undo->isUndoRegistrationEnabled())
        return;
    undo->registerUndo(this, [keeper = pf::undoKeeper(this), site = this, restore] { restore(*site); });
    undo->setActionName(pf::StringTable::commandName(kEffectChanged));
}

void mw_SiteStipplex::observeEffectValue()
{
    if (mIgnoreEffect)
        return;
    // The new value is remembered before anything is pushed. If the effect sends a further signal
    // for the same change, old and new are equal and the observer stops, so one change does not
    // give two undo steps.
    const SEffect old = std::exchange(mSeenEffect, mEffect->effect());
    if (old == mSeenEffect)
        return;
    pushWhole();
    registerEffectUndo([old](mw_SiteStipplex& site) { site.updateSiteWithNewEffectValue(old); });
}

void mw_SiteStipplex::observeEffectDataValue()
{
    if (mIgnoreEffect)
        return;
    const SEffectData old = std::exchange(mSeenEffect.effectData, mEffect->effectData());
    if (old == mSeenEffect.effectData)
        return;
    push(&mw_EffectStipplex::applyEffectDataToSSite, true);
    registerEffectUndo([old](mw_SiteStipplex& site) { site.updateSiteWithNewEffectDataValue(old); });
}

void mw_SiteStipplex::observeEffectModifiers()
{
    if (mIgnoreEffect)
        return;
    // With modifiers going from 0 to 4, `old` is 0 and mSeenEffect.modifiers becomes 4, so the
    // step restores 0. Undoing it comes through here again with `old` 4, which becomes the redo.
    const uint16_t old = std::exchange(mSeenEffect.modifiers, mEffect->modifiers());
    if (old == mSeenEffect.modifiers)
        return;
    push(&mw_EffectStipplex::applyModifiersToSSite, true);
    registerEffectUndo([old](mw_SiteStipplex& site) { site.updateSiteWithNewEffectModifiers(old); });
}

void mw_SiteStipplex::observeEffectShape()
{
    if (mIgnoreEffect)
        return;
    const uint8_t old = std::exchange(mSeenEffect.shapeId, mEffect->shapeId());
    if (old == mSeenEffect.shapeId)
        return;
    push(&mw_EffectStipplex::applyShapeToSSite, true);
    registerEffectUndo([old](mw_SiteStipplex& site) { site.updateSiteWithNewEffectShape(old); });
}

void mw_SiteStipplex::observeEffectCurrentSurface()
{
    if (mIgnoreEffect)
        return;
    // Remembered without a comparison or an undo step. Keeping it current still matters:
    // observeEffectValue() works on whole values, and an outdated surface would end up in the
    // value its undo step restores.
    mSeenEffect.currentSurface = mEffect->effect().currentSurface;
    push(&mw_EffectStipplex::applyCurrentSurfaceToSSite, false);
}

void mw_SiteStipplex::updateSiteWithNewEffectValue(const SEffect& effect)
{
    // `this->` is needed because the parameter hides the method of the same name. The call makes
    // the effect object if there is none yet.
    mw_EffectStipplex* target = this->effect();
    if (!target) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    target->setEffectStructValue(NSValueSEffectExt::valueWithEffect(effect));
}

void mw_SiteStipplex::updateSiteWithNewEffectDataValue(const SEffectData& data)
{
    mw_EffectStipplex* target = effect();
    if (!target) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    target->setEffectDataStructValue(NSValueSEffectDataExt::valueWithEffectData(data));
}

void mw_SiteStipplex::updateSiteWithNewEffectModifiers(uint16_t modifiers)
{
    mw_EffectStipplex* target = effect();
    if (!target) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    target->setModifiers(modifiers);
}

void mw_SiteStipplex::updateSiteWithNewEffectShape(uint8_t shapeId)
{
    mw_EffectStipplex* target = effect();
    if (!target) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    target->setShapeId(shapeId);
}

// A flip is its own inverse, so the undo step calls this method with the same direction, and
// running that step registers the next one for redo under the same name.
void mw_SiteStipplex::flip(bool horizontal)
{
    mw_EffectStipplex* target = effect();
    if (!target) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    if (horizontal)
        target->setHorzFlipped(!target->horzFlipped());
    else
        target->setVertFlipped(!target->vertFlipped());
    if (pf::UndoManager* undo = undoManager(); undo && undo->isUndoRegistrationEnabled()) {
        undo->registerUndo(
            this, [keeper = pf::undoKeeper(this), site = this, horizontal] { site->flip(horizontal); });
        undo->setActionName(pf::StringTable::commandName(horizontal ? "Flip Horizontal" : "Flip Vertical"));
    }
}

std::optional<mutablePresetEffectSpec> mw_SiteStipplex::presetEffectSpec() const
{
    const HORef<SSite> site = modelSite();
    // effect() is not asked without a model site, as it would report the same failure a second
    // time.
    const mw_EffectStipplex* current = site ? effect() : nullptr;
    if (!current) {
        CReportError::ReportError(__FILE__, __LINE__);
        return std::nullopt;
    }
    mutablePresetEffectSpec preset;
    preset.setFontname(QLatin1StringView(kPresetFontName));
    preset.setShapeId(current->shapeId());
    preset.setEffectCode(current->effectCode());
    preset.setEffectType(uint16_t(current->effectType()));
    preset.setModifier(current->modifiers());
    preset.setColors(current->colors());
    preset.setDefaultColor(int8_t(current->defaultColor()));
    preset.setGradientData(current->gradientData());
    // Alignment is read from the model site's struct, unlike the values above, which come from the
    // effect object.
    preset.setAlignment(site->GetSiteStruct().alignment);
    return preset;
}

void mw_SiteStipplex::setPresetEffectSpec(const ::presetEffectSpec& preset)
{
    const HORef<SSite> site = modelSite();
    // Captured before any change, as this is what the undo step restores. A value here also proves
    // that mEffect exists, which the push below uses without a check.
    const std::optional<mutablePresetEffectSpec> previous = presetEffectSpec();
    if (!site || !previous)
        return;
    // Unobserved, so that the six setters do not push and register one by one; the values reach
    // the model in a single push and form a single undo step.
    changeEffectUnobserved([&](mw_EffectStipplex& effect) {
        effect.setShapeId(preset.shapeId());
        effect.setEffectCode(preset.effectCode());
        effect.setModifiers(preset.modifier());
        effect.setColors(preset.colors());
        effect.setDefaultColor(preset.defaultColor() != 0);
        effect.setGradientData(preset.gradientData());
    });
    SSiteEffectRecord record(*site);
    mEffect->applyToSSite(&record);
    // Written straight to the model site, past the effect object, so the alignment signals are
    // sent by hand once the value is in place.
    site->GetSiteStruct().alignment = preset.alignment();
    emit alignXChanged();
    emit alignYChanged();
    emit presetEffectSpecChanged();
    synchronizePlacementFromSSite();
    registerEffectUndo(
        [previous = *previous](mw_SiteStipplex& target) { target.setPresetEffectSpec(previous); });
}

QCborValue mw_SiteStipplex::encodeEffect() const
{
    // The effect as the model holds and draws it: the effect object may carry settings no push has
    // written yet (a basic shape's fill style, the style its editor took as drawn), which a copy must
    // not bring into its model.
    const HORef<SSite> site = modelSite();
    if (!site) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    const SSiteEffectRecord record(*site);
    const std::unique_ptr<mw_EffectStipplex> drawn = mw_EffectStipplex::withSSite(&record);
    if (!drawn)
        return {};
    QCborMap archive;
    drawn->encodeWithCoder(&archive);
    return archive;
}

bool mw_SiteStipplex::decodeEffect(const QCborValue& archive)
{
    if (!archive.isMap())
        return true; // an archive without an effect keeps the one made from the model site
    // Filled before it is installed, while nothing observes it, so decoding registers no step per
    // value; setEffect() then pushes it whole.
    auto effect = std::make_shared<mw_EffectStipplex>();
    effect->initWithCoder(archive.toMap());
    setEffect(effect);
    return true;
}
