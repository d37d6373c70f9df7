/*
 * Shared helpers for the effect object tests: a recorder of property change signals and a builder
 * for effects in a numbered colour set. The recorder hangs one probe on each property that has a
 * notify signal, and the probes append names to one list that take() empties.
 */
#include "EffectObjectFixtures.h"

#include <QMetaProperty>

#include "engine/device/ColorArrays.h"
#include "engine/effects/DaptypeEffects.h"

namespace effecttest {

SignalRecorder::SignalRecorder(QObject* object)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.hasNotifySignal())
            continue;
        // The probe belongs to the object but writes into this recorder's list, so the recorder
        // must stay in place while signals can still fire.
        auto* probe = new SignalProbe(QString::fromLatin1(property.name()), &mSignalled, object);
        const QMetaObject* probeMeta = probe->metaObject();
        QObject::connect(object, property.notifySignal(), probe,
                         probeMeta->method(probeMeta->indexOfSlot("fire()")));
    }
}

QStringList SignalRecorder::take()
{
    QStringList taken = mSignalled;
    mSignalled.clear();
    return taken;
}

SEffect effectInColorset(uint16_t code, uint16_t colorset)
{
    SEffect effect;
    effect.effectData.effectId = code;
    effect.effectData.effectType = 1;
    int16_t colourClass = 0;
    DaptypeGetClass(&colourClass, code, 1, {}, 0);
    DaptypeLoadColorset(&effect.effectData.colors, colourClass, colorset, nullptr, kNumberedColorsetId);
    return effect;
}

} // namespace effecttest
