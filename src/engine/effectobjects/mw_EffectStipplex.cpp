/*
 * Keeps a copy of an item's effect together with the colour bank its drawn colours are worked out
 * from. Colours flow one way: a setter changes the bank's client colours or flags,
 * updateColorsBank copies client over the effect's colours and runs the transforms there, and the
 * setter then announces the property by name. The colour class, found from the effect's id and
 * type, decides how many colours count and how sets are identified, so both must be in place
 * before the bank is recomputed. Gradient colours live in the effect's gradient data, outside the
 * bank.
 */
#include "engine/effectobjects/mw_EffectStipplex.h"

#include <algorithm>

#include <QScopedValueRollback>

#include "engine/catalogues/colorRegistry.h"
#include "engine/catalogues/colorRegistryNSColorExt.h"
#include "engine/catalogues/effectRegistry.h"
#include "engine/device/ColorArrays.h"
#include "engine/effectobjects/EffectRecordCoding.h"
#include "engine/effectobjects/EffectRecordValues.h"
#include "engine/effectobjects/EffectSiteRecord.h"
#include "engine/effectobjects/EffectSiteServices.h"
#include "engine/effects/DaptypeEffects.h"
#include "foundation/cf_Failure.h"

namespace {

// Writing and reading share these two keys; archives already saved under them become unreadable
// here if either changes.
const QString kEffectArchiveKey = QStringLiteral("effect");
const QString kColorBankArchiveKey = QStringLiteral("colorBank");

// Gradient styles that have three surfaces: outline, start and end.
constexpr int kLastGradientStyle = 4;
constexpr int kGradientSurfaceCount = 3;

} // namespace

// Each row names a property and then the properties whose change affects it. Rows may point at
// each other, as modifiers and horzFlipped do, so the table is not a one-way tree.
const mw_Effect::DependencyRows& mw_EffectStipplex::dependencyRows()
{
    static const DependencyRows rows = {
        {"effectDataStructValue",
         {"effectCode", "gradientOutlineWidth", "gradientAngle", "gradientRadialCenter", "gradientStart",
          "gradientEnd", "gradientOutline", "gradientData", "currentSurfaceColor", "colorsetId",
          "reverseColors", "lightenColors", "monoColors"}},
        {"gradientData",
         {"effectCode", "effectStructValue", "currentSurfaceColor", "gradientOutlineWidth", "gradientStart",
          "gradientEnd", "gradientOutline", "gradientAngle", "gradientRadialCenter"}},
        {"surfaceCount", {"effectStructValue", "effectDataStructValue", "effectCode"}},
        {"currentSurfaceColor",
         {"effectStructValue", "effectDataStructValue", "effectCode", "colorsetId", "colors",
          "currentSurface", "gradientData", "reverseColors", "lightenColors", "monoColors"}},
        {"isGradientEffect", {"effectStructValue", "effectDataStructValue", "effectCode", "gradientData"}},
        {"colors",
         {"effectStructValue", "effectDataStructValue", "effectCode", "colorsetId", "currentSurfaceColor"}},
        {"colorsetId",
         {"effectStructValue", "effectDataStructValue", "effectCode", "colors", "currentSurfaceColor"}},
        {"modifiers", {"horzFlipped", "vertFlipped"}},
        {"horzFlipped", {"modifiers"}},
        {"vertFlipped", {"modifiers"}},
    };
    return rows;
}

namespace {

// Guards the indexing of the colour arrays: 0 to 22 pass, while -1 and 23 do not.
bool isSurface(int surface)
{
    return surface >= 0 && surface < SEffectData::kSurfaceCount;
}

// The identification of the engine, with "no class to identify in" (-1) read as no colour set.
uint16_t identified(int16_t result)
{
    return result < 0 ? 0 : uint16_t(result);
}

} // namespace

mw_EffectStipplex::mw_EffectStipplex() = default;
mw_EffectStipplex::~mw_EffectStipplex() = default;

// Runs after construction, not inside the constructor, so that the virtual daptypeClass,
// updateColorsBank and setColorsetId reach a subclass's versions. The bank is cleared first
// because initColorsBank assigns only the lighten and reverse flags; an earlier monochrome flag
// would otherwise stay.
void mw_EffectStipplex::initWithSEffect(const SEffect& effect)
{
    _effect = effect;
    _colorsBank = SColorsBank();
    initColorsBank();
}

std::unique_ptr<mw_EffectStipplex> mw_EffectStipplex::withSEffect(const SEffect& effect)
{
    return make<mw_EffectStipplex>(effect);
}

bool mw_EffectStipplex::hasSite(const EffectSiteRecord* site)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!site);
        return true;
    });
}

std::unique_ptr<mw_EffectStipplex> mw_EffectStipplex::withSSite(const EffectSiteRecord* site)
{
    // The check comes first because GetEffect is called through the pointer.
    return hasSite(site) ? withSEffect(site->GetEffect()) : nullptr;
}

// Goes in two steps: the services turn the interface site type into a kind, and the kind selects
// the default effect, which is then wrapped like any other effect.
std::unique_ptr<mw_EffectStipplex> mw_EffectStipplex::defaultEffectForSiteType(int siteType)
{
    return CF_GUARDED(std::unique_ptr<mw_EffectStipplex>(), [&] {
        const EffectSiteServices* services = EffectSiteServices::Installed();
        CF_FAIL_IF(!services);
        const uint16_t kind = services->siteTypeFlagsFromMwSiteType(siteType);
        return withSEffect(services->defaultEffectForKind(kind));
    });
}

// Takes the bank as saved instead of rebuilding it. A rebuild looks only at the drawn colours and
// never sets the monochrome flag, so that choice would be lost.
void mw_EffectStipplex::initWithCoder(const QCborMap& archive)
{
    _effect = NSCoderSEffectExt::decodeEffectForKey(archive, kEffectArchiveKey);
    _colorsBank = NSCoderSColorBankExt::decodeSColorBankForKey(archive, kColorBankArchiveKey);
}

void mw_EffectStipplex::encodeWithCoder(QCborMap* archive) const
{
    NSCoderSEffectExt::encodeEffectForKey(archive, _effect, kEffectArchiveKey);
    NSCoderSColorBankExt::encodeSColorBankForKey(archive, _colorsBank, kColorBankArchiveKey);
}

std::unique_ptr<mw_Effect> mw_EffectStipplex::copy() const
{
    // Names the class outright, so a subclass has to override copy to keep its own type.
    return make<mw_EffectStipplex>(_effect);
}

// Writing into the site record.

void mw_EffectStipplex::applyToSSite(EffectSiteRecord* site)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!site);
        // Hands over the whole effect; the four functions below each write a single part and leave
        // the rest of the site to its own values.
        site->SetEffect(_effect);
    });
}

void mw_EffectStipplex::applyEffectDataToSSite(EffectSiteRecord* site) const
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!site);
        site->SetEffectData(_effect.effectData);
    });
}

void mw_EffectStipplex::applyShapeToSSite(EffectSiteRecord* site) const
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!site);
        site->SetShapeId(_effect.shapeId);
    });
}

void mw_EffectStipplex::applyModifiersToSSite(EffectSiteRecord* site) const
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!site);
        site->SetModifiers(_effect.modifiers);
    });
}

void mw_EffectStipplex::applyCurrentSurfaceToSSite(EffectSiteRecord* site) const
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!site);
        site->SetCurrentSurface(_effect.currentSurface);
    });
}

// The colour bank.

int16_t mw_EffectStipplex::daptypeClass() const
{
    int16_t colourClass = kNoClass;
    if (DaptypeGetClass(&colourClass, _effect.effectData.effectId, _effect.effectData.effectType, {}, 0) != 0)
        return kNoClass;
    return colourClass;
}

// Works backwards from drawn colours to a bank that produces them. It identifies the set and
// transforms, replays them through setColorsetId, and compares the result with the saved colours.
// If they differ, the effect keeps its colours and they become a custom set.
void mw_EffectStipplex::initColorsBank()
{
    int16_t colourClass = daptypeClass();
    // Limits the copies to the arrays' length. With a class of 10 colours, the effect supplies
    // entries 0 to 9 of the custom set and the built-in values stay in 10 to 22.
    const size_t n = std::min<size_t>(DaptypeSizeColorset(colourClass), SEffectData::kSurfaceCount);
    // Building the bank never changes the colours the effect draws with: a colour set applies when the
    // person chooses one, not when a document is opened or a site copied.
    const Colors colours = _effect.effectData.colors;
    _colorsBank.bank = kBuiltInCustomColors;
    std::copy_n(colours.begin(), n, _colorsBank.bank.begin());
    _colorsBank.client = colours;
    Colors custom = colours;
    // A copy goes in as the custom colours, since the engine gets a writable pointer; the saved
    // colours must stay intact for the comparison below.
    const uint16_t found = identified(DaptypeIdentifyColorset(colours, colourClass, &custom, &colourClass));
    {
        // Nothing observes an effect being made: both transforms go in before the bank is brought up
        // to date once, and no change is announced.
        const QScopedValueRollback<bool> quiet(mAnnouncesChanges, false);
        assignFlag(SColorsBank::kLighten, (found & kColorsetLightened) != 0);
        assignFlag(SColorsBank::kReverse, (found & kColorsetReversed) != 0);
        updateColorsBank();
        // Replaces the client colours with those of the identified set and recomputes, so the
        // effect now holds what the bank yields.
        setColorsetId(found);
    }
    // Equality means that set and transforms together reproduce the original, so the bank can
    // stand as it is.
    if (_effect.effectData.colors == colours)
        return;
    // The colours are no colour set the engine reproduces (no colour class, or a set that is close but
    // not equal): they are the effect's own custom colours.
    _effect.effectData.colors = colours;
    _colorsBank.client = colours;
    // The client colours now already look as drawn. Leaving reverse or lighten on would apply the
    // transform a second time at the next recompute.
    _colorsBank.flag = uint16_t(_colorsBank.flag & ~(SColorsBank::kReverse | SColorsBank::kLighten));
    std::copy_n(colours.begin(), n, _colorsBank.bank.begin());
    // Stores the number directly; setColorsetId would reload the client colours and recompute.
    assignColorsetId(0);
}

// Rebuilds the effect's colours from the client colours and flags, and refreshes the set number on
// the way. Anything written straight into the effect's colours is overwritten here, so colour
// changes have to go into client first.
void mw_EffectStipplex::updateColorsBank()
{
    int16_t colourClass = daptypeClass();
    const Colors& client = _colorsBank.client;
    // The client colours serve as the custom colours too. The engine may settle the class through its
    // last argument; the settled class is used below.
    Colors custom = client;
    const uint16_t found = identified(DaptypeIdentifyColorset(client, colourClass, &custom, &colourClass));
    // The low three bits of an identifier are transform bits; the bank keeps those in flag and
    // only the multiple of 8 here.
    _colorsBank.setId = uint16_t(found & ~7u);
    Colors& colours = _effect.effectData.colors;
    // Starting again from client keeps transforms from piling up on an earlier result: switching
    // reverse on and then off brings the same colours back. The transforms then run in place, in
    // the order reverse, lighten, monochrome.
    colours = client;
    if (_colorsBank.flag & SColorsBank::kReverse)
        ReverseDrawingColors(colours.data(), colourClass);
    if (_colorsBank.flag & SColorsBank::kLighten)
        LightenDrawingColors(colours.data(), colourClass);
    if (_colorsBank.flag & SColorsBank::kMonochrome)
        MonoDrawingColors(colours.data(), colourClass);
    // Colours of no numbered set become the custom set, which setColorsetId(0) loads later.
    // Entries beyond the class's size keep their former values.
    if (_colorsBank.setId == 0) {
        const size_t n = std::min<size_t>(DaptypeSizeColorset(colourClass), SEffectData::kSurfaceCount);
        std::copy_n(colours.begin(), n, _colorsBank.bank.begin());
    }
}

// Loads a set into the client colours and recomputes. An identifier of 19 loads set 16, as 19 & ~7
// is 16. The number is not stored from the argument: updateColorsBank identifies the loaded
// colours, and colorsetId then returns what it found.
void mw_EffectStipplex::setColorsetId(quint16 colorsetId)
{
    const int16_t colourClass = daptypeClass();
    const uint16_t set = uint16_t(colorsetId & ~7u);
    const Colors custom = _colorsBank.bank;
    // Set 0 means the custom colours, and in that case the last argument is the colour class
    // instead of kNumberedColorsetId.
    DaptypeLoadColorset(&_colorsBank.client, colourClass, set, &custom,
                        set != 0 ? kNumberedColorsetId : colourClass);
    updateColorsBank();
    didChangeValueForKey("colorsetId");
}

void mw_EffectStipplex::assignFlag(uint16_t bit, bool on)
{
    _colorsBank.flag = on ? uint16_t(_colorsBank.flag | bit) : uint16_t(_colorsBank.flag & ~bit);
}

// Leaves the announcement to the public setters, which know the property's name.
void mw_EffectStipplex::setFlag(uint16_t bit, bool on)
{
    assignFlag(bit, on);
    updateColorsBank();
}

// Whole records.

void mw_EffectStipplex::setEffect(const SEffect& effect)
{
    _effect = effect;
    didChangeValueForKey("effect");
}

QVariant mw_EffectStipplex::effectStructValue() const
{
    return NSValueSEffectExt::valueWithEffect(_effect);
}

void mw_EffectStipplex::setEffectStructValue(const QVariant& value)
{
    // An invalid value changes nothing and announces nothing.
    if (!value.isValid())
        return;
    _effect = NSValueSEffectExt::effectValue(value);
    didChangeValueForKey("effectStructValue");
}

void mw_EffectStipplex::setEffectData(const SEffectData& data)
{
    _effect.effectData = data;
    didChangeValueForKey("effectData");
}

QVariant mw_EffectStipplex::effectDataStructValue() const
{
    return NSValueSEffectDataExt::valueWithEffectData(_effect.effectData);
}

void mw_EffectStipplex::setEffectDataStructValue(const QVariant& value)
{
    if (!value.isValid())
        return;
    _effect.effectData = NSValueSEffectDataExt::effectDataValue(value);
    didChangeValueForKey("effectDataStructValue");
}

// Parts of the effect.

void mw_EffectStipplex::setEffectType(qint16 effectType)
{
    _effect.effectData.effectType = effectType;
    didChangeValueForKey("effectType");
}

void mw_EffectStipplex::setDefaultColor(bool defaultColor)
{
    _effect.effectData.isDefaultColor = defaultColor ? 1 : 0;
    didChangeValueForKey("defaultColor");
}

// Put together on each call from the effect id and the fill style, so changing the fill style
// changes the code too.
EffectCode mw_EffectStipplex::effectCode() const
{
    return EffectCode{_effect.effectData.effectId, EffectCode::ExtFromGradientStyle(int16_t(fillStyle()))};
}

// Order matters: the new id must be stored before setColorsetId runs, because daptypeClass reads
// it to pick the class the set is loaded for. Observers hear of the fill style and the colour set
// before the effect code.
void mw_EffectStipplex::setEffectCode(EffectCode code)
{
    setFillStyle(EffectCode::GradientStyleFromExt(code.Ext));
    // The same colour set is loaded for the new effect's class.
    const quint16 colorset = colorsetId();
    _effect.effectData.effectId = code.Code;
    setColorsetId(colorset);
    didChangeValueForKey("effectCode");
}

void mw_EffectStipplex::setShapeId(quint8 shapeId)
{
    _effect.shapeId = shapeId;
    didChangeValueForKey("shapeId");
}

void mw_EffectStipplex::setModifiers(quint16 modifiers)
{
    _effect.modifiers = modifiers;
    didChangeValueForKey("modifiers");
}

void mw_EffectStipplex::setHorzFlipped(bool flipped)
{
    // Touches only its own bit, so the other flip and any text styles in the same word survive.
    flipped ? setModifiersBits(kHorzFlipBit) : clearModifiersBits(kHorzFlipBit);
    didChangeValueForKey("horzFlipped");
}

void mw_EffectStipplex::setVertFlipped(bool flipped)
{
    flipped ? setModifiersBits(kVertFlipBit) : clearModifiersBits(kVertFlipBit);
    didChangeValueForKey("vertFlipped");
}

void mw_EffectStipplex::setReverseColors(bool on)
{
    setFlag(SColorsBank::kReverse, on);
    didChangeValueForKey("reverseColors");
}

void mw_EffectStipplex::setLightenColors(bool on)
{
    setFlag(SColorsBank::kLighten, on);
    didChangeValueForKey("lightenColors");
}

void mw_EffectStipplex::setMonoColors(bool on)
{
    setFlag(SColorsBank::kMonochrome, on);
    didChangeValueForKey("monoColors");
}

// A gradient style of 1 to 4 has three surfaces whatever the colour class. Any other non-zero
// style, such as 5 or -1, is reported and gives 0. Without a gradient the class's size counts, and
// a size above 23 is reported and cut to 23.
int mw_EffectStipplex::surfaceCount() const
{
    return CF_GUARDED(0, [&] {
        const int style = fillStyle();
        if (style != 0) {
            CF_FAIL_IF(style < 1 || style > kLastGradientStyle);
            return kGradientSurfaceCount;
        }
        const int count = DaptypeSizeColorset(daptypeClass());
        if (count > SEffectData::kSurfaceCount) {
            CReportError::ReportError(__FILE__, __LINE__);
            return int(SEffectData::kSurfaceCount);
        }
        return count;
    });
}

void mw_EffectStipplex::setCurrentSurface(int surface)
{
    // Stored unsigned and without a range check: -1 becomes 65535, which colorAtSurface rejects
    // with the transparent colour.
    _effect.currentSurface = uint16_t(surface);
    didChangeValueForKey("currentSurface");
}

void mw_EffectStipplex::setCurrentSurfaceColor(const QColor& color)
{
    // setColor announces the colours or the gradient colour it changed; the current surface's own
    // property follows.
    setColor(color, currentSurface());
    didChangeValueForKey("currentSurfaceColor");
}

// Takes colours from before the transforms. With reverse, lighten or monochrome on, colors()
// returns the transformed result and may differ from what was passed in.
void mw_EffectStipplex::setColors(const Colors& colors)
{
    _colorsBank.client = colors;
    updateColorsBank();
    didChangeValueForKey("colors");
}

// The gradient.

void mw_EffectStipplex::setFillStyle(int style)
{
    // Zero means no gradient; any other value makes colorAtSurface and setColor work on the
    // gradient's colours.
    _effect.effectData.gradientData.style = int16_t(style);
    didChangeValueForKey("fillStyle");
}

void mw_EffectStipplex::setGradientData(const SGradientData& gradient)
{
    _effect.effectData.gradientData = gradient;
    didChangeValueForKey("gradientData");
}

void mw_EffectStipplex::setGradientOutlineWidth(qint16 width)
{
    _effect.effectData.gradientData.outlineWidth = width;
    didChangeValueForKey("gradientOutlineWidth");
}

void mw_EffectStipplex::setGradientAngle(qint16 angle)
{
    _effect.effectData.gradientData.angle = angle;
    didChangeValueForKey("gradientAngle");
}

QPointF mw_EffectStipplex::gradientRadialCenter() const
{
    return QPointF(gradientData().centerX, gradientData().centerY);
}

void mw_EffectStipplex::setGradientRadialCenter(const QPointF& center)
{
    // The conversion drops the fraction, so 12.7 becomes 12 and -12.7 becomes -12. Both
    // coordinates must fit in 16 bits.
    _effect.effectData.gradientData.centerX = int16_t(center.x());
    _effect.effectData.gradientData.centerY = int16_t(center.y());
    didChangeValueForKey("gradientRadialCenter");
}

QColor mw_EffectStipplex::gradientStart() const
{
    return colorRegistryNSColorExt::colorFromRGBColor(gradientData().color1);
}

void mw_EffectStipplex::setGradientStart(const QColor& color)
{
    // An invalid colour is ignored without a report, unlike in setColor, where it counts as a
    // failure.
    if (!color.isValid())
        return;
    _effect.effectData.gradientData.color1 = colorRegistryNSColorExt::rgbColor(color);
    didChangeValueForKey("gradientStart");
}

QColor mw_EffectStipplex::gradientEnd() const
{
    return colorRegistryNSColorExt::colorFromRGBColor(gradientData().color2);
}

void mw_EffectStipplex::setGradientEnd(const QColor& color)
{
    if (!color.isValid())
        return;
    _effect.effectData.gradientData.color2 = colorRegistryNSColorExt::rgbColor(color);
    didChangeValueForKey("gradientEnd");
}

QColor mw_EffectStipplex::gradientOutline() const
{
    return colorRegistryNSColorExt::colorFromRGBColor(gradientData().outlineColor);
}

void mw_EffectStipplex::setGradientOutline(const QColor& color)
{
    if (!color.isValid())
        return;
    _effect.effectData.gradientData.outlineColor = colorRegistryNSColorExt::rgbColor(color);
    didChangeValueForKey("gradientOutline");
}

// Surfaces.

RGBColor* mw_EffectStipplex::gradientColorAt(int surface)
{
    SGradientData& gradient = _effect.effectData.gradientData;
    switch (surface) {
    case 0:
        return &gradient.outlineColor;
    case 1:
        return &gradient.color1;
    case 2:
        return &gradient.color2;
    default:
        return nullptr;
    }
}

// Gives a gradient surface its RGB colour and any other surface the colour of its one-byte code,
// after the transforms.
QColor mw_EffectStipplex::colorAtSurface(int surface) const
{
    return CF_GUARDED(QColor(Qt::transparent), [&] {
        CF_FAIL_IF(!isSurface(surface));
        if (isGradientEffect()) {
            // The cast lets this const function share the lookup; the colour is only read.
            const RGBColor* gradient = const_cast<mw_EffectStipplex*>(this)->gradientColorAt(surface);
            // Surfaces 3 to 22 pass the range check but have no gradient colour, so they end up
            // here.
            CF_FAIL_IF(!gradient);
            return colorRegistryNSColorExt::colorFromRGBColor(*gradient);
        }
        return colorRegistryNSColorExt::colorFromDapColor(colors()[size_t(surface)]);
    });
}

void mw_EffectStipplex::setColor(const QColor& color, int surface)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!color.isValid() || !isSurface(surface));
        if (isGradientEffect()) {
            // Also keeps kKeys within bounds: a surface that passes is 0, 1 or 2.
            CF_FAIL_IF(!gradientColorAt(surface));
            static constexpr const char* kKeys[] = {"gradientOutline", "gradientStart", "gradientEnd"};
            *gradientColorAt(surface) = colorRegistryNSColorExt::rgbColor(color);
            updateColorsBank();
            didChangeValueForKey(kKeys[surface]);
            return;
        }
        // Goes into client, since a colour written to the effect would be lost in the recompute.
        // One changed colour can also change the identified set, so colorsetId may differ
        // afterwards.
        _colorsBank.client[size_t(surface)] = colorRegistryNSColorExt::dapColor(color);
        updateColorsBank();
        didChangeValueForKey("colors");
    });
}

QString mw_EffectStipplex::nameOfSurface(int surface) const
{
    const effectRegistry* registry = effectRegistry::sharedInstance();
    // Without a registry the name is empty.
    return registry ? registry->nameOfSurface(surface, effectCode()) : QString();
}

QString mw_EffectStipplex::nameOfColorAtSurface(int surface) const
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    // Converts the displayed colour back to a code, so a gradient's RGB colour can be looked up by
    // name as well.
    const uint8_t code = colorRegistryNSColorExt::dapColor(colorAtSurface(surface));
    return registry ? registry->nameForColorCode(code) : QString();
}

// Dependencies.

QSet<QString> mw_EffectStipplex::keyPathsForValuesAffectingValueForKey(const QString& key)
{
    // Passes the base class's lookup along with this class's rows, so that keys known to mw_Effect
    // can be answered too.
    return affectingKeys(key, dependencyRows(), &mw_Effect::keyPathsForValuesAffectingValueForKey);
}

const mw_Effect::Dependents& mw_EffectStipplex::dependents() const
{
    // Built from the rows on the first call and kept, so the rows must not depend on any one
    // object.
    static const Dependents table = invert({&dependencyRows()});
    return table;
}
