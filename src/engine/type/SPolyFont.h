#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/type/Foundry.h"

// A font as the engine's TrueType foundry holds it, with the engine metrics computed once per font.
class SPolyFont
{
public:
    SPolyFont() = default;
    explicit SPolyFont(const QRawFont& font) : mFont(font) {}

    const QRawFont& Font() const { return mFont; }
    bool IsValid() const { return mFont.isValid(); }

    // Glyph index of a character, 0 when the font has none.
    uint32_t MapCharToGlyph(char32_t character) const;
    // True when every character was mapped; glyphs is resized to the input.
    bool MapCharsToGlyphs(const std::vector<char32_t>& characters, std::vector<uint32_t>* glyphs) const;
    bool MapStringToGlyphs(const QString& text, std::vector<uint32_t>* glyphs) const;
    // The raw table by its four-letter tag; empty when missing.
    QByteArray GetFontTable(const char* tag) const;

    // Engine metrics (foundry command 0), valid once computed.
    bool metricsValid = false;
    FoundryGlobalMetrics metrics;
    int32_t emBox = 0;
    int32_t top = 0;

    // Orders fonts by identity for the glyph-set cache.
    struct Key
    {
        QString family;
        QString styleName;
        int weight = 0;
        int style = 0;
        double pixelSize = 0;
        friend bool operator<(const Key& a, const Key& b)
        {
            return std::tie(a.family, a.styleName, a.weight, a.style, a.pixelSize) <
                   std::tie(b.family, b.styleName, b.weight, b.style, b.pixelSize);
        }
    };
    Key IdentityKey() const;

private:
    QRawFont mFont;
};
