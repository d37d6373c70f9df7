#pragma once

#include <QImage>

#include "engine/catalogues/presetEffectSpec.h"

// A preset effect that changes through its setters and renders its previews: 64 x 64 points at
// 72 dpi on white.
class mutablePresetEffectSpec : public presetEffectSpec
{
public:
    static constexpr int kThumbnailSize = 64;

    mutablePresetEffectSpec() = default;
    explicit mutablePresetEffectSpec(const QVariantMap& specsDict) : presetEffectSpec(specsDict) {}

    void setFontname(const QString& fontname) { _fontname = fontname; }
    void setShapeId(uint8_t shapeId) { _shapeId = shapeId; }
    void setEffectCode(EffectCode effectCode) { _effectCode = effectCode; }
    void setEffectType(uint16_t effectType) { _effectType = effectType; }
    void setAlignment(uint8_t alignment) { _align = alignment; }
    void setModifier(uint16_t modifier) { _modifier = modifier; }
    void setColors(const Colors& colors) { _colors = colors; }
    void setDefaultColor(int8_t defaultColor) { _defaultColor = defaultColor; }
    void setAllLabels(int8_t allLabels) { _allLabels = allLabels; }
    void setCurrentRecord(uint16_t currentRecord) { _currentRecord = currentRecord; }
    void setGradientData(const SGradientData& gradientData) { _gradientData = gradientData; }

    // The item drawn into the thumbnail; a missing item is a reported failure and gives a null image.
    static QImage renderSite(const EffectPresentation* item);
    QImage renderShapeThumbnail() const;
    QImage renderTextThumbnailWithMessage(const QString& message) const;

protected:
    bool acceptsKindOf(const presetEffectSpec& other) const override;
};
