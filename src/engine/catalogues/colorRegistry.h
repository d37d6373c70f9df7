#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "engine/catalogues/RGBColor.h"
#include "engine/catalogues/s_IntCMYK.h"

namespace pf {
class Bundle;
}

// The colour catalogue: what each 8-bit colour code means (name, RGB and CMYK values, its lightened,
// inverted and monochrome counterparts) and the order in which codes are offered as swatches. Loaded
// once from the bundle's "MWColorNames" and "MWColorMaps" property lists; main thread only.
// Every failed lookup reports to the error log and answers a neutral value.
class colorRegistry
{
public:
    // Loads names, then maps, from the bundle's resources.
    explicit colorRegistry(const pf::Bundle& bundle);

    // The process's catalogue, created from the main bundle on first use.
    static colorRegistry* sharedInstance();

    int16_t swatchCount() const { return int16_t(_swatchMap.count); }
    int swatchIndexForColorCode(uint8_t code) const;
    uint8_t colorCodeForSwatchIndex(int index) const;

    uint8_t lightenColorCode(uint8_t code) const;
    uint8_t invertColorCode(uint8_t code) const;
    uint8_t monoColorCode(uint8_t code) const;
    RGBColor rgbColorCode(uint8_t code) const;
    s_IntCMYK icmykColorCode(uint8_t code) const;

    // Nearest paintable code (1..255) by the sum of channel differences; the lower code wins ties.
    uint8_t matchRGBToColorCode(RGBColor rgb) const;
    // The nearest code, with codes above 34 replaced by their monochrome counterpart.
    uint8_t matchRGBToMonoColorCode(RGBColor rgb) const;

    // Null when no names are loaded or the code has none.
    QString nameForColorCode(uint8_t code) const;

    // Developer tools: rebuild the RGB map from the engine palette and the CMYK map from the built-in
    // list, and write all six maps to a property list at a chosen path (the installed bundle is
    // read-only, so the maps are never written over it).
    void recreateRGBCMYKMaps();
    bool saveColormaps(const QString& path) const;

    static constexpr int kMapVersion = 1;

private:
    // One map as loaded: the entries as read (for saving), their decoded values (nullopt where an entry
    // is missing or malformed) and the number of valid entries the file claims.
    template <class Entry> struct ColorMap
    {
        bool present = false;
        int count = 0;
        QVariantList array;
        std::vector<std::optional<Entry>> entries;
    };

    void loadNames(const pf::Bundle& bundle);
    void loadColormaps(const pf::Bundle& bundle);
    template <class Entry>
    void loadMap(const QVariantMap* maps, const QString& title, ColorMap<Entry>& map,
                 std::optional<Entry> (*decode)(const QVariant&));
    // The entry for a code, or a reported failure.
    template <class Entry> Entry entryFor(const ColorMap<Entry>& map, unsigned index) const;

    ColorMap<uint8_t> _swatchMap;
    ColorMap<uint8_t> _lightenMap;
    ColorMap<uint8_t> _invertMap;
    ColorMap<uint8_t> _monoMap;
    ColorMap<RGBColor> _rgbMap;
    ColorMap<s_IntCMYK> _cmykMap;
    QStringList _colorCodeNames;
};

// The engine's faces of the catalogue; each answers its neutral value when there is no catalogue.
uint8_t LightenColorCode(uint8_t code);
uint8_t InvertColorCode(uint8_t code);
uint8_t MonoColorCode(uint8_t code);
RGBColor RGBColorCode(uint8_t code);
uint32_t CMYKColorCode(uint8_t code);
