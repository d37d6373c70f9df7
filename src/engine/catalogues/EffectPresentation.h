#pragma once

#include <array>
#include <cstdint>

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include "engine/effects/SGradientData.h"

// An item drawn with an effect for a catalogue picture: a basic shape (a plain rectangle, bent by its
// canned shape) or a line of text, as the site of that kind would hand it to the engine. Rendering
// draws the item at its drawn bounds, fitted and centred into the image; main thread only, like the
// engine.
class EffectPresentation
{
public:
    using Colors = std::array<uint8_t, 23>;

    // Everything of an effect that shows.
    struct Look
    {
        uint8_t shapeId = 0;
        uint16_t effectCode = 0;
        uint16_t modifiers = 0;
        uint8_t alignment = 0xFF; // a nibble of 0xF leaves that direction to the engine
        Colors colors{};
        SGradientData gradient;
    };

    // A basic shape of length x breadth (1/256 inch).
    static EffectPresentation Shape(const Look& look, uint16_t length, uint16_t breadth);
    // One line of text in the named font (the platform's substitute when it is not installed).
    static EffectPresentation Message(const Look& look, const QString& text, const QString& fontName);

    // The picture on the background; a null image when the engine draws nothing.
    QImage Render(QSize size, const QColor& background) const;

    const Look& GetLook() const { return mLook; }

private:
    EffectPresentation() = default;

    Look mLook;
    uint16_t mLength = 0;
    uint16_t mBreadth = 0;
    QString mText; // empty for a shape
    QString mFontName;
};
