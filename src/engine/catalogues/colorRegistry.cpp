/*
 * Loads the tables that turn 8-bit colour codes into names, RGB and CMYK values and related codes,
 * and answers lookups in them. The constructor reads the names and then six maps, decoding each
 * map entry into an optional so that a bad entry keeps its position. Lookups by index go through
 * one checked accessor, and their guards turn a failure into a neutral value; the searches for a
 * swatch or a nearest colour walk the decoded entries directly. The RGB and CMYK maps can be
 * rebuilt from engine tables, and all six can be saved under the keys they are loaded from. The
 * free functions at the end forward to the shared instance.
 */
#include "engine/catalogues/colorRegistry.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/catalogues/CatalogueResource.h"
#include "engine/device/DrawColorTables.h"
#include "engine/device/DrawColors.h"
#include "foundation/cf_Failure.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

namespace {

const QString kColorNamesResource = QStringLiteral("MWColorNames");
const QString kColorMapsResource = QStringLiteral("MWColorMaps");
const QString kColorCodeNamesKey = QStringLiteral("Color Code Names");

const QString kSwatch = QStringLiteral("Swatch");
const QString kLighten = QStringLiteral("Lighten");
const QString kInvert = QStringLiteral("Invert");
const QString kMono = QStringLiteral("Mono");
const QString kRGB = QStringLiteral("RGB");
const QString kCMYK = QStringLiteral("CMYK");

// For the title "Swatch" the three helpers give "Swatch Map Version", "Swatch Map Count" and
// "Swatch Map". Loading and saving both build their keys here, so a saved file can be loaded
// again.
QString versionKey(const QString& title)
{
    return title + QStringLiteral(" Map Version");
}
QString countKey(const QString& title)
{
    return title + QStringLiteral(" Map Count");
}
QString arrayKey(const QString& title)
{
    return title + QStringLiteral(" Map");
}

// Tests the stored type instead of asking whether the value converts, so text such as "12" and
// booleans do not pass as numbers.
bool isNumber(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double ||
           type == QMetaType::UInt || type == QMetaType::ULongLong;
}

// Numbers are read as unsigned 16-bit values, as the catalogue has always stored them.
uint16_t word(const QVariant& value)
{
    // Values outside the range wrap: 65536 becomes 0 and -1 becomes 65535. A value that cannot be
    // converted gives 0.
    return uint16_t(value.toLongLong());
}

std::optional<uint8_t> decodeCode(const QVariant& value)
{
    if (!isNumber(value))
        return std::nullopt;
    // Only the low byte is kept, so 300 becomes 44.
    return uint8_t(word(value) & 0xFF);
}

std::optional<RGBColor> decodeRGB(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap entry = value.toMap();
    // A missing channel reads as 0 and does not make the entry invalid; only an entry that is not
    // a dictionary is refused.
    return RGBColor{word(entry.value(QStringLiteral("r"))), word(entry.value(QStringLiteral("g"))),
                    word(entry.value(QStringLiteral("b")))};
}

std::optional<s_IntCMYK> decodeCMYK(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap entry = value.toMap();
    const auto byte = [&](const char* key) { return uint8_t(entry.value(QLatin1String(key)).toLongLong()); };
    return s_IntCMYK{byte("c"), byte("m"), byte("y"), byte("k")};
}

// Turns the reader's empty result into a failure, so it has to be called inside a guarded block,
// as both loaders do.
QVariantMap readDictionary(const pf::Bundle& bundle, const QString& name)
{
    std::optional<QVariantMap> dict = CatalogueResource::readDictionary(bundle, name);
    CF_FAIL_IF(!dict);
    return *dict;
}

// Lies between 0 and 65535, so the sum over three channels is at most 196605 and fits an int.
int channelDistance(uint16_t a, uint16_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

// Each loader guards its own work, so a names list that cannot be read does not stop the maps from
// loading.
colorRegistry::colorRegistry(const pf::Bundle& bundle)
{
    loadNames(bundle);
    loadColormaps(bundle);
}

colorRegistry* colorRegistry::sharedInstance()
{
    // Built on the first call and kept until the process ends; callers get a plain pointer that
    // they must not delete.
    static const std::unique_ptr<colorRegistry> registry =
        std::make_unique<colorRegistry>(pf::Bundle::main());
    return registry.get();
}

void colorRegistry::loadNames(const pf::Bundle& bundle)
{
    CF_GUARDED_VOID([&] {
        const QVariantMap names = readDictionary(bundle, kColorNamesResource);
        _colorCodeNames = names.value(kColorCodeNamesKey).toStringList();
    });
}

void colorRegistry::loadColormaps(const pf::Bundle& bundle)
{
    QVariantMap maps;
    const bool read = CF_GUARDED(false, [&] {
        maps = readDictionary(bundle, kColorMapsResource);
        return true;
    });
    // A null source still goes through all six calls, so each map fails under its own guard and
    // stays absent.
    const QVariantMap* source = read ? &maps : nullptr;
    loadMap(source, kSwatch, _swatchMap, decodeCode);
    loadMap(source, kLighten, _lightenMap, decodeCode);
    loadMap(source, kInvert, _invertMap, decodeCode);
    loadMap(source, kMono, _monoMap, decodeCode);
    loadMap(source, kRGB, _rgbMap, decodeRGB);
    loadMap(source, kCMYK, _cmykMap, decodeCMYK);
}

// Works in two stages. A failure up to the version check leaves the map untouched; a failure after
// the reset leaves it empty and not present, so lookups in it are refused.
template <class Entry>
void colorRegistry::loadMap(const QVariantMap* maps, const QString& title, ColorMap<Entry>& map,
                            std::optional<Entry> (*decode)(const QVariant&))
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!maps);
        const QVariant version = maps->value(versionKey(title));
        // A map of another version is left as it was.
        CF_FAIL_IF(!isNumber(version) || version.toLongLong() != kMapVersion);
        map = ColorMap<Entry>();
        const QVariant count = maps->value(countKey(title));
        CF_FAIL_IF(!isNumber(count));
        map.count = count.toInt();
        const QVariant array = maps->value(arrayKey(title));
        if (array.typeId() != QMetaType::QVariantList) {
            // The count is cleared because swatchCount() returns it without looking at whether the
            // map is present.
            map.count = 0;
            CF_FAIL();
        }
        map.present = true;
        map.array = array.toList();
        map.entries.reserve(size_t(map.array.size()));
        // Each element gets a slot, even when it cannot be decoded, because the position in the
        // list is the colour code or swatch index.
        for (const QVariant& entry : std::as_const(map.array))
            map.entries.push_back(decode(entry));
    });
}

// Call only inside a guarded block, whose fallback becomes the answer when a check here fails.
template <class Entry> Entry colorRegistry::entryFor(const ColorMap<Entry>& map, unsigned index) const
{
    CF_FAIL_IF(!map.present);
    // The index must lie below both the claimed count and the entries actually read. With a count
    // of 256 but 200 entries, index 210 fails; a negative count admits nothing.
    CF_FAIL_IF(index >= unsigned(std::max(map.count, 0)) || index >= map.entries.size());
    const std::optional<Entry>& entry = map.entries[index];
    CF_FAIL_IF(!entry);
    return *entry;
}

// Searches the swatch order from the front, so a code listed twice gives its first position. A
// malformed entry met before the match ends the search with the fallback 0.
int colorRegistry::swatchIndexForColorCode(uint8_t code) const
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(!_swatchMap.present);
        const size_t limit = std::min(size_t(std::max(_swatchMap.count, 0)), _swatchMap.entries.size());
        for (size_t i = 0; i < limit; ++i) {
            const std::optional<uint8_t>& entry = _swatchMap.entries[i];
            CF_FAIL_IF(!entry);
            if (*entry == code)
                return int(i);
        }
        // A code that is not among the swatches also gives 0, without a failure, so the result
        // alone does not tell it from the first swatch.
        return 0;
    });
}

uint8_t colorRegistry::colorCodeForSwatchIndex(int index) const
{
    return CF_GUARDED(uint8_t(0), [&] {
        CF_FAIL_IF(index < 0);
        return entryFor(_swatchMap, unsigned(index));
    });
}

// The code itself is the index into the map. The inverted, monochrome, RGB and CMYK lookups below
// work the same way.
uint8_t colorRegistry::lightenColorCode(uint8_t code) const
{
    return CF_GUARDED(uint8_t(0), [&] { return entryFor(_lightenMap, code); });
}

uint8_t colorRegistry::invertColorCode(uint8_t code) const
{
    return CF_GUARDED(uint8_t(0), [&] { return entryFor(_invertMap, code); });
}

uint8_t colorRegistry::monoColorCode(uint8_t code) const
{
    return CF_GUARDED(uint8_t(0), [&] { return entryFor(_monoMap, code); });
}

RGBColor colorRegistry::rgbColorCode(uint8_t code) const
{
    // The fallback needs its parentheses: the preprocessor does not group by braces and would
    // split the macro's arguments at the commas.
    return CF_GUARDED((RGBColor{65535, 65535, 65535}), [&] { return entryFor(_rgbMap, code); });
}

s_IntCMYK colorRegistry::icmykColorCode(uint8_t code) const
{
    return CF_GUARDED(s_IntCMYK{}, [&] { return entryFor(_cmykMap, code); });
}

// Compares the value with each decoded RGB entry from code 1 up. For red 65535, green 0, blue 0, a
// candidate of 60000, 1000, 0 has the distance 5535 + 1000 = 6535.
uint8_t colorRegistry::matchRGBToColorCode(RGBColor rgb) const
{
    // Code 0 is "no colour": an RGB value always names something to paint, so opaque white must not
    // turn into it.
    // Only codes the RGB map holds take part, so a short map does not flood the error log.
    const int limit = std::min({255, _rgbMap.count - 1, int(_rgbMap.entries.size()) - 1});
    // This is the answer when nothing can be compared: with an empty map the limit is -1 and the
    // loop does not run.
    uint8_t best = 1;
    int bestDistance = std::numeric_limits<int>::max();
    for (int code = 1; code <= limit; ++code) {
        if (!_rgbMap.entries[size_t(code)])
            continue;
        const RGBColor candidate = *_rgbMap.entries[size_t(code)];
        const int distance = channelDistance(candidate.red, rgb.red) +
                             channelDistance(candidate.green, rgb.green) +
                             channelDistance(candidate.blue, rgb.blue);
        // The strict comparison keeps the earlier code when two are equally near.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = uint8_t(code);
        }
    }
    return best;
}

uint8_t colorRegistry::matchRGBToMonoColorCode(RGBColor rgb) const
{
    const uint8_t code = matchRGBToColorCode(rgb);
    // The match itself is never 0, but the monochrome lookup can give 0, for instance when it
    // fails.
    return code <= 34 ? code : monoColorCode(code);
}

QString colorRegistry::nameForColorCode(uint8_t code) const
{
    // An empty list is answered quietly, so a catalogue without names does not report a failure
    // for each code asked about.
    if (_colorCodeNames.isEmpty())
        return {};
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(code >= _colorCodeNames.size());
        return _colorCodeNames.at(code);
    });
}

// Fills the raw list and the decoded entries side by side, so that lookups and a later save agree.
// The other four maps are not touched.
void colorRegistry::recreateRGBCMYKMaps()
{
    _rgbMap = ColorMap<RGBColor>();
    _cmykMap = ColorMap<s_IntCMYK>();
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code < 256; ++code) {
        const RGBColor rgb = GetDrawLibColor(uint8_t(code));
        _rgbMap.array.append(QVariantMap{{QStringLiteral("r"), qint64(rgb.red)},
                                         {QStringLiteral("g"), qint64(rgb.green)},
                                         {QStringLiteral("b"), qint64(rgb.blue)},
                                         {QStringLiteral("a"), qint64(65535)}});
        _rgbMap.entries.push_back(rgb);
        const s_IntCMYK cmyk = s_IntCMYK::fromPacked(DrawColorTables::theBuiltInCMYKList[size_t(code)]);
        _cmykMap.array.append(QVariantMap{{QStringLiteral("c"), qint64(cmyk.cyan)},
                                          {QStringLiteral("m"), qint64(cmyk.magenta)},
                                          {QStringLiteral("y"), qint64(cmyk.yellow)},
                                          {QStringLiteral("k"), qint64(cmyk.black)}});
        _cmykMap.entries.push_back(cmyk);
    }
    // The reset above cleared both fields, and without them entryFor would refuse every code.
    _rgbMap.present = _cmykMap.present = true;
    _rgbMap.count = _cmykMap.count = 256;
}

bool colorRegistry::saveColormaps(const QString& path) const
{
    return CF_GUARDED(false, [&] {
        // All six maps are required, so a save never writes a partial catalogue. Rebuilding
        // supplies only RGB and CMYK; the other four must have been loaded.
        CF_FAIL_IF(!_invertMap.present || !_lightenMap.present || !_monoMap.present || !_swatchMap.present ||
                   !_rgbMap.present || !_cmykMap.present);
        CF_FAIL_IF(path.isEmpty());
        QVariantMap maps;
        // Writes the raw list, not the decoded entries, so values that decoding cut short or
        // rejected are saved as they were read. The version is the one loadMap accepts.
        const auto add = [&](const QString& title, int count, const QVariantList& array) {
            maps.insert(versionKey(title), qint64(kMapVersion));
            maps.insert(countKey(title), qint64(count));
            maps.insert(arrayKey(title), array);
        };
        add(kInvert, _invertMap.count, _invertMap.array);
        add(kLighten, _lightenMap.count, _lightenMap.array);
        add(kMono, _monoMap.count, _monoMap.array);
        add(kSwatch, _swatchMap.count, _swatchMap.array);
        add(kRGB, _rgbMap.count, _rgbMap.array);
        add(kCMYK, _cmykMap.count, _cmykMap.array);
        CF_FAIL_IF(!pf::PropertyList::writeFile(maps, path));
        return true;
    });
}

uint8_t LightenColorCode(uint8_t code)
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    return registry ? registry->lightenColorCode(code) : 0;
}

uint8_t InvertColorCode(uint8_t code)
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    return registry ? registry->invertColorCode(code) : 0;
}

uint8_t MonoColorCode(uint8_t code)
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    // Without a registry the answer is 17, whereas a failed lookup in an existing registry gives
    // 0.
    return registry ? registry->monoColorCode(code) : 17;
}

RGBColor RGBColorCode(uint8_t code)
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    return registry ? registry->rgbColorCode(code) : RGBColor{65535, 65535, 65535};
}

uint32_t CMYKColorCode(uint8_t code)
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    // Packs the four channels into one 32-bit word for callers that do not use the struct.
    return registry ? registry->icmykColorCode(code).packed() : 0;
}
