#pragma once

#include <QObject>
#include <QStringList>

#include "engine/effectobjects/EffectSiteRecord.h"

namespace effecttest {

// A site record that keeps what the effect objects write into it.
class FakeSite : public EffectSiteRecord
{
public:
    SEffect GetEffect() const override { return effect; }
    void SetEffect(const SEffect& e) override
    {
        effect = e;
        writes.append("effect");
    }
    void SetEffectData(const SEffectData& data) override
    {
        effect.effectData = data;
        writes.append("data");
    }
    void SetShapeId(uint8_t shapeId) override
    {
        effect.shapeId = shapeId;
        writes.append("shape");
    }
    void SetModifiers(uint16_t modifiers) override
    {
        effect.modifiers = modifiers;
        writes.append("modifiers");
    }
    void SetCurrentSurface(uint16_t surface) override
    {
        effect.currentSurface = surface;
        writes.append("surface");
    }
    SGraphicEffect GetGraphicEffect() const override { return graphic; }
    void SetGraphicEffect(const SGraphicEffect& g) override
    {
        graphic = g;
        writes.append("graphic");
    }

    SEffect effect;
    SGraphicEffect graphic;
    QStringList writes;
};

// Records the name of one property each time its change signal fires.
class SignalProbe : public QObject
{
    Q_OBJECT

public:
    SignalProbe(const QString& name, QStringList* log, QObject* parent)
        : QObject(parent), mName(name), mLog(log)
    {}

public slots:
    void fire() { mLog->append(mName); }

private:
    QString mName;
    QStringList* mLog;
};

// The names of the properties whose change signal fired, in order.
class SignalRecorder
{
public:
    explicit SignalRecorder(QObject* object);
    QStringList take();

private:
    QStringList mSignalled;
};

// An effect in the colours of a numbered colour set for its class (basic-shape kind).
SEffect effectInColorset(uint16_t code, uint16_t colorset);

} // namespace effecttest
