#pragma once

#include <array>
#include <cstdint>

#include <QCborMap>
#include <QString>
#include <QVariantMap>

#include "engine/catalogues/EffectPresentation.h"
#include "engine/effects/EffectCode.h"
#include "engine/effects/SGradientData.h"

class mutablePresetEffectSpec;

// A preset effect: a complete, named look (shape, effect code, modifiers, alignment, 23 colours,
// default-colour flag, gradient, font) that is applied to a basic shape or text in one step. Converts
// to and from a property-list dictionary, which is both an entry of the effect catalogue's presets and
// the preset's archived form. A presetEffectSpec never changes after it is read; mutablePresetEffectSpec
// adds setters and renders previews. Failures are reported and reading goes on with the defaults.
class presetEffectSpec
{
public:
    static constexpr int kColorCount = 23;
    using Colors = std::array<uint8_t, kColorCount>;

    // Every field at its default.
    presetEffectSpec();
    // Read from a preset dictionary; each missing key is reported and keeps its default.
    explicit presetEffectSpec(const QVariantMap& specsDict);
    virtual ~presetEffectSpec() = default;
    presetEffectSpec(const presetEffectSpec&) = default;
    presetEffectSpec& operator=(const presetEffectSpec&) = default;

    // Archived under "_specs" as the preset dictionary.
    static presetEffectSpec initWithCoder(const QCborMap& archive);
    void encodeWithCoder(QCborMap* archive) const;

    // An unchanging snapshot: for a mutable preset the copy does not follow later setter calls.
    presetEffectSpec copy() const { return presetEffectSpec(*this); }
    mutablePresetEffectSpec mutableCopy() const;

    QVariantMap dictionaryForSpecs() const { return packSpecsIntoDictionary(); }

    const QString& fontname() const { return _fontname; }
    uint8_t shapeId() const { return _shapeId; }
    EffectCode effectCode() const { return _effectCode; }
    uint16_t effectType() const { return _effectType; }
    uint8_t alignment() const { return _align; }
    uint16_t modifier() const { return _modifier; }
    int8_t defaultColor() const { return _defaultColor; }
    int8_t allLabels() const { return _allLabels; }
    uint16_t currentRecord() const { return _currentRecord; }
    const Colors& colors() const { return _colors; }
    const SGradientData& gradientData() const { return _gradientData; }

    // True for the same object; otherwise when other is a preset of this one's kind (a mutable preset only
    // equals mutable presets) with equal fields. A preset without a font name equals no other preset.
    bool isEqual(const presetEffectSpec* other) const;
    bool isEqualToSpec(const presetEffectSpec& other) const;

    // The basic shape showing the preset, as a new 227 x 227 basic-shape site would be drawn.
    EffectPresentation presentInShapeSite() const;
    // The text set in the preset's font and effect.
    EffectPresentation presentInMessageSiteWithMessage(const QString& message) const;

    // The gradient a preset starts with.
    static SGradientData defaultGradient();

protected:
    // Reads the dictionary over the defaults; none leaves every field at its default.
    void selfInitWithSpecsDict(const QVariantMap* specsDict);
    QVariantMap packSpecsIntoDictionary() const;
    // Whether other is of this preset's kind or a more specialised one.
    virtual bool acceptsKindOf(const presetEffectSpec& other) const;
    EffectPresentation::Look look() const;

    uint16_t _effectType = 0;
    uint8_t _shapeId = 0;
    EffectCode _effectCode;
    uint8_t _align = 0xFF;
    uint16_t _modifier = 0;
    Colors _colors{};
    int8_t _defaultColor = 0;
    int8_t _allLabels = 1;
    uint16_t _currentRecord = 0;
    SGradientData _gradientData = defaultGradient();
    QString _fontname; // null when the preset has none
};
