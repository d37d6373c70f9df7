#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QColor>
#include <QPointF>

#include "engine/effectobjects/mw_Effect.h"
#include "engine/effects/EffectCode.h"
#include "engine/effects/SColorsBank.h"
#include "engine/effects/SEffect.h"

// The effect object of basic shapes and fills, and the base of the text and vector-graphic ones: a copy
// of an item's effect with a colour bank (the colours before the transforms, the user's custom set, the
// colour set the colours come from and the reverse, lighten and monochrome transforms). After every
// change of colours, colour set or transforms the effect's colours are recomputed from the bank. It
// never reads its site again after creation; the site object pushes its changes into the site record
// through the apply operations. Failures are reported and leave the object unchanged.
class mw_EffectStipplex : public mw_Effect
{
    Q_OBJECT
    Q_PROPERTY(SEffect effect READ effect WRITE setEffect NOTIFY effectChanged)
    Q_PROPERTY(QVariant effectStructValue READ effectStructValue WRITE setEffectStructValue NOTIFY
                   effectStructValueChanged)
    Q_PROPERTY(SEffectData effectData READ effectData WRITE setEffectData NOTIFY effectDataChanged)
    Q_PROPERTY(QVariant effectDataStructValue READ effectDataStructValue WRITE setEffectDataStructValue NOTIFY
                   effectDataStructValueChanged)
    Q_PROPERTY(qint16 effectType READ effectType NOTIFY effectTypeChanged)
    Q_PROPERTY(bool defaultColor READ defaultColor WRITE setDefaultColor NOTIFY defaultColorChanged)
    Q_PROPERTY(EffectCode effectCode READ effectCode WRITE setEffectCode NOTIFY effectCodeChanged)
    Q_PROPERTY(quint8 shapeId READ shapeId WRITE setShapeId NOTIFY shapeIdChanged)
    Q_PROPERTY(quint16 modifiers READ modifiers WRITE setModifiers NOTIFY modifiersChanged)
    Q_PROPERTY(bool horzFlipped READ horzFlipped WRITE setHorzFlipped NOTIFY horzFlippedChanged)
    Q_PROPERTY(bool vertFlipped READ vertFlipped WRITE setVertFlipped NOTIFY vertFlippedChanged)
    Q_PROPERTY(bool reverseColors READ reverseColors WRITE setReverseColors NOTIFY reverseColorsChanged)
    Q_PROPERTY(bool lightenColors READ lightenColors WRITE setLightenColors NOTIFY lightenColorsChanged)
    Q_PROPERTY(bool monoColors READ monoColors WRITE setMonoColors NOTIFY monoColorsChanged)
    Q_PROPERTY(bool isGradientEffect READ isGradientEffect NOTIFY isGradientEffectChanged)
    Q_PROPERTY(int surfaceCount READ surfaceCount NOTIFY surfaceCountChanged)
    Q_PROPERTY(int currentSurface READ currentSurface WRITE setCurrentSurface NOTIFY currentSurfaceChanged)
    Q_PROPERTY(QColor currentSurfaceColor READ currentSurfaceColor WRITE setCurrentSurfaceColor NOTIFY
                   currentSurfaceColorChanged)
    Q_PROPERTY(quint16 colorsetId READ colorsetId WRITE setColorsetId NOTIFY colorsetIdChanged)
    Q_PROPERTY(int fillStyle READ fillStyle WRITE setFillStyle NOTIFY fillStyleChanged)
    Q_PROPERTY(SGradientData gradientData READ gradientData WRITE setGradientData NOTIFY gradientDataChanged)
    Q_PROPERTY(qint16 gradientOutlineWidth READ gradientOutlineWidth WRITE setGradientOutlineWidth NOTIFY
                   gradientOutlineWidthChanged)
    Q_PROPERTY(qint16 gradientAngle READ gradientAngle WRITE setGradientAngle NOTIFY gradientAngleChanged)
    Q_PROPERTY(QPointF gradientRadialCenter READ gradientRadialCenter WRITE setGradientRadialCenter NOTIFY
                   gradientRadialCenterChanged)
    Q_PROPERTY(QColor gradientStart READ gradientStart WRITE setGradientStart NOTIFY gradientStartChanged)
    Q_PROPERTY(QColor gradientEnd READ gradientEnd WRITE setGradientEnd NOTIFY gradientEndChanged)
    Q_PROPERTY(
        QColor gradientOutline READ gradientOutline WRITE setGradientOutline NOTIFY gradientOutlineChanged)
    Q_PROPERTY(Colors colors READ colors WRITE setColors NOTIFY colorsChanged)

public:
    using Colors = std::array<uint8_t, SEffectData::kSurfaceCount>;

    static constexpr uint16_t kVertFlipBit = 0x0001;
    static constexpr uint16_t kHorzFlipBit = 0x0200;
    // The custom colour set an effect object starts from before its own colours are copied in.
    static constexpr Colors kBuiltInCustomColors = {0,   0,   17,  17,  68,  68,  68,  86, 86, 86, 104, 104,
                                                    104, 122, 122, 122, 140, 140, 140, 50, 50, 50, 0};
    // The class of an effect the engine does not classify.
    static constexpr int16_t kNoClass = -99;

    // An object in the plain state; initWithSEffect makes it an effect's object.
    mw_EffectStipplex();
    ~mw_EffectStipplex() override;

    // Copies the effect, clears the colour bank and builds it from the effect's colours.
    void initWithSEffect(const SEffect& effect);
    // The site record's effect object; none (reported) without a site.
    static std::unique_ptr<mw_EffectStipplex> withSSite(const EffectSiteRecord* site);
    static std::unique_ptr<mw_EffectStipplex> withSEffect(const SEffect& effect);
    // The effect of a new site of an interface site type (1 graphic ... 6 photo frame); none (reported)
    // while the document layer has not installed its site services.
    static std::unique_ptr<mw_EffectStipplex> defaultEffectForSiteType(int siteType);

    // Reads the effect under "effect" and the bank under "colorBank"; nothing is recomputed.
    void initWithCoder(const QCborMap& archive) override;
    void encodeWithCoder(QCborMap* archive) const override;
    // A new object of this class made from this effect (its bank is rebuilt, not copied).
    [[nodiscard]] std::unique_ptr<mw_Effect> copy() const override;

    // Writing into a site record; without a site each reports and does nothing.
    void applyToSSite(EffectSiteRecord* site) override;
    void applyEffectDataToSSite(EffectSiteRecord* site) const;
    void applyShapeToSSite(EffectSiteRecord* site) const;
    // The whole modifier word, so that a flip cleared here is cleared in the site as well.
    void applyModifiersToSSite(EffectSiteRecord* site) const;
    void applyCurrentSurfaceToSSite(EffectSiteRecord* site) const;

    const SEffect& effect() const { return _effect; }
    void setEffect(const SEffect& effect);
    QVariant effectStructValue() const;
    void setEffectStructValue(const QVariant& value);
    const SEffectData& effectData() const { return _effect.effectData; }
    void setEffectData(const SEffectData& data);
    QVariant effectDataStructValue() const;
    void setEffectDataStructValue(const QVariant& value);
    const SColorsBank& colorsBank() const { return _colorsBank; }

    qint16 effectType() const { return _effect.effectData.effectType; }
    bool defaultColor() const { return _effect.effectData.isDefaultColor != 0; }
    void setDefaultColor(bool defaultColor);
    EffectCode effectCode() const;
    void setEffectCode(EffectCode code);
    quint8 shapeId() const { return _effect.shapeId; }
    void setShapeId(quint8 shapeId);
    quint16 modifiers() const { return _effect.modifiers; }
    void setModifiers(quint16 modifiers);
    bool horzFlipped() const { return hasModifiersBits(kHorzFlipBit); }
    void setHorzFlipped(bool flipped);
    bool vertFlipped() const { return hasModifiersBits(kVertFlipBit); }
    void setVertFlipped(bool flipped);
    bool reverseColors() const { return (_colorsBank.flag & SColorsBank::kReverse) != 0; }
    void setReverseColors(bool on);
    bool lightenColors() const { return (_colorsBank.flag & SColorsBank::kLighten) != 0; }
    void setLightenColors(bool on);
    bool monoColors() const { return (_colorsBank.flag & SColorsBank::kMonochrome) != 0; }
    void setMonoColors(bool on);
    bool isGradientEffect() const { return fillStyle() != 0; }
    int surfaceCount() const;
    int currentSurface() const { return _effect.currentSurface; }
    void setCurrentSurface(int surface);
    QColor currentSurfaceColor() const { return colorAtSurface(currentSurface()); }
    void setCurrentSurfaceColor(const QColor& color);
    quint16 colorsetId() const { return _colorsBank.setId; }
    // Loads the colour set (a multiple of 8; 0 the custom colours) into the colours before the
    // transforms; the transform bits of the identifier are not applied (they live in the transforms).
    virtual void setColorsetId(quint16 colorsetId);
    int fillStyle() const { return _effect.effectData.gradientData.style; }
    void setFillStyle(int style);
    const SGradientData& gradientData() const { return _effect.effectData.gradientData; }
    void setGradientData(const SGradientData& gradient);
    qint16 gradientOutlineWidth() const { return gradientData().outlineWidth; }
    void setGradientOutlineWidth(qint16 width);
    qint16 gradientAngle() const { return gradientData().angle; }
    void setGradientAngle(qint16 angle);
    QPointF gradientRadialCenter() const;
    void setGradientRadialCenter(const QPointF& center);
    QColor gradientStart() const;
    void setGradientStart(const QColor& color);
    QColor gradientEnd() const;
    void setGradientEnd(const QColor& color);
    QColor gradientOutline() const;
    void setGradientOutline(const QColor& color);
    const Colors& colors() const { return _effect.effectData.colors; }
    void setColors(const Colors& colors);

    // Colours by surface (0..22; for a gradient effect 0 outline, 1 start, 2 end). A failed read gives
    // the fully transparent colour.
    QColor colorAtSurface(int surface) const;
    void setColor(const QColor& color, int surface);
    QString nameOfSurface(int surface) const;
    QString nameOfColorAtSurface(int surface) const;

    static QSet<QString> keyPathsForValuesAffectingValueForKey(const QString& key);

signals:
    void effectChanged();
    void effectStructValueChanged();
    void effectDataChanged();
    void effectDataStructValueChanged();
    void effectTypeChanged();
    void defaultColorChanged();
    void effectCodeChanged();
    void shapeIdChanged();
    void modifiersChanged();
    void horzFlippedChanged();
    void vertFlippedChanged();
    void reverseColorsChanged();
    void lightenColorsChanged();
    void monoColorsChanged();
    void isGradientEffectChanged();
    void surfaceCountChanged();
    void currentSurfaceChanged();
    void currentSurfaceColorChanged();
    void colorsetIdChanged();
    void fillStyleChanged();
    void gradientDataChanged();
    void gradientOutlineWidthChanged();
    void gradientAngleChanged();
    void gradientRadialCenterChanged();
    void gradientStartChanged();
    void gradientEndChanged();
    void gradientOutlineChanged();
    void colorsChanged();

protected:
    template <class Effect> static std::unique_ptr<Effect> make(const SEffect& effect)
    {
        auto object = std::make_unique<Effect>();
        object->initWithSEffect(effect);
        return object;
    }

    // This class's dependency rows, which the subclasses extend.
    static const DependencyRows& dependencyRows();
    const Dependents& dependents() const override;
    // False (reported) without a site.
    static bool hasSite(const EffectSiteRecord* site);

    void setEffectType(qint16 effectType);
    // Stores the colour-set identifier as it stands; nothing is recomputed.
    void assignColorsetId(quint16 colorsetId) { _colorsBank.setId = colorsetId; }
    // The effect's colour-set class; kNoClass when the engine does not answer.
    virtual int16_t daptypeClass() const;
    void initColorsBank();
    // The effect's colours from the colours before the transforms, the transforms applied.
    virtual void updateColorsBank();
    bool hasModifiersBits(uint16_t bits) const { return (_effect.modifiers & bits) != 0; }
    void setModifiersBits(uint16_t bits) { _effect.modifiers |= bits; }
    void clearModifiersBits(uint16_t bits) { _effect.modifiers &= uint16_t(~bits); }

    SEffect _effect;
    SColorsBank _colorsBank;

private:
    void setFlag(uint16_t bit, bool on);
    // Sets or clears a transform bit of the bank without bringing the colours up to date.
    void assignFlag(uint16_t bit, bool on);
    // The gradient colour of a gradient surface (0 outline, 1 start, 2 end), or null.
    RGBColor* gradientColorAt(int surface);
};
