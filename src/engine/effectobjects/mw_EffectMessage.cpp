/*
 * Edits a text effect's styles and colours on behalf of the interface. Most styles are just bits
 * in the modifiers word, but bold is bits plus an outline in the text's colour, so switching it
 * off means finding the outline's former colour again. Once a setter has made its change it calls
 * didChangeValueForKey, which uses messageRows together with the base's dependencyRows to signal
 * what else has changed.
 */
#include "engine/effectobjects/mw_EffectMessage.h"

#include <algorithm>

#include "engine/catalogues/colorRegistryNSColorExt.h"
#include "engine/catalogues/colorsetRegistry.h"
#include "engine/device/ColorArrays.h"
#include "engine/effectobjects/EffectSiteRecord.h"
#include "engine/effects/DaptypeEffects.h"

namespace {

const mw_Effect::DependencyRows& messageRows()
{
    static const std::vector<const char*> styles = {"extraLetterQuarterSpacing",
                                                    "bold",
                                                    "italic",
                                                    "tilted",
                                                    "wacky",
                                                    "rolling",
                                                    "staggered",
                                                    "cutout",
                                                    "wordWrap",
                                                    "extraLetterHalfSpacing",
                                                    "extraLineHalfSpacing",
                                                    "verticalText"};
    static const mw_Effect::DependencyRows rows = [] {
        // Paths run through several rows. A change of tilted reaches modifiers, and from there
        // plain and the other styles. The modifiers row does not name bold, yet a change of bold
        // gets there by way of plain.
        mw_Effect::DependencyRows r = {
            {"effectDataStructValue", {"backgroundColor", "textColor", "bold"}},
            {"modifiers",
             {"plain", "tilted", "italic", "staggered", "wacky", "cutout", "rolling", "wordWrap",
              "verticalText", "extraLetterQuarterSpacing", "extraLetterHalfSpacing", "extraLineHalfSpacing"}},
            {"plain", {"effectStructValue", "modifiers", "bold"}},
        };
        // These rows and the next loop's point at each other: a new colour set changes both
        // colours, and a new colour can change which set applies.
        for (const char* key : {"currentSurfaceColor", "colors", "colorsetId"})
            r.push_back({key, {"textColor", "backgroundColor"}});
        for (const char* key : {"textColor", "backgroundColor"})
            r.push_back({key,
                         {"effectStructValue", "effectDataStructValue", "effectCode", "colorsetId", "colors",
                          "currentSurfaceColor"}});
        // Any change of the modifiers word may have switched any style, so each one is signalled
        // with it.
        for (const char* style : styles)
            r.push_back({style, {"modifiers"}});
        return r;
    }();
    return rows;
}

} // namespace

std::unique_ptr<mw_EffectMessage> mw_EffectMessage::withSEffect(const SEffect& effect)
{
    return make<mw_EffectMessage>(effect);
}

std::unique_ptr<mw_EffectMessage> mw_EffectMessage::withSSite(const EffectSiteRecord* site)
{
    // The site is dereferenced only after hasSite accepts it; otherwise the caller gets null and
    // must check for it.
    return hasSite(site) ? withSEffect(site->GetEffect()) : nullptr;
}

// Overridden because the base's copy would make a bare mw_Effect without the effect record.
std::unique_ptr<mw_Effect> mw_EffectMessage::copy() const
{
    return make<mw_EffectMessage>(_effect);
}

// Nothing ties the bits to the key, so the caller must pass the name of the property that those
// bits stand for.
void mw_EffectMessage::setStyle(uint16_t bits, bool on, const char* key)
{
    on ? setModifiersBits(bits) : clearModifiersBits(bits);
    didChangeValueForKey(key);
}

void mw_EffectMessage::setPlain(bool plain)
{
    // Plain means the absence of styles, so switching it off names no style to set and changes
    // nothing.
    if (!plain)
        return;
    // Bold is undone through its own setter because clearing bits would leave the outline in the
    // text's colour. It has to go first, while bold() can still see its bits.
    if (bold())
        setBold(false);
    clearModifiersBits(plainBits);
    didChangeValueForKey("plain");
}

bool mw_EffectMessage::bold() const
{
    // The bits alone are not enough: with them set, black text with a black outline is bold, but
    // black text with a red outline is not.
    return hasModifiersBits(kBoldBits) && colorAtSurface(kTextSurface) == colorAtSurface(kTextOutlineSurface);
}

void mw_EffectMessage::setBold(bool bold)
{
    if (bold) {
        // Makes the colour half of the test in bold() true; the bits are the other half.
        setColor(colorAtSurface(kTextSurface), kTextOutlineSurface);
        setModifiersBits(kBoldBits);
    } else {
        clearModifiersBits(kBoldBits);
        restoreOutline();
    }
    didChangeValueForKey("bold");
}

// Tries the registered colour sets in order, each with eight transforms, and takes the outline of
// the first that fits. If none fits, as when another surface also has a custom colour, the outline
// stays as it is.
void mw_EffectMessage::restoreOutline()
{
    // Bold gave the outline the text's colour, which made the colours custom; the colour set they
    // otherwise match, transforms included, has the outline's own colour.
    const colorsetRegistry* colorsets = colorsetRegistry::sharedInstance();
    if (!colorsets)
        return;
    const int16_t colourClass = daptypeClass();
    // Takes the smaller of the two counts, so that only surfaces both sides have are compared.
    const int count = std::min<int>(DaptypeSizeColorset(colourClass), SEffectData::kSurfaceCount);
    const Colors& client = colorsBank().client;
    for (int i = 0; i < colorsets->colorsetsCount(); ++i) {
        // The transform sits in the low three bits of the number: an ID of 0x0010 with bits 5 is
        // loaded as 0x0015.
        for (uint16_t bits = 0; bits <= 7; ++bits) {
            Colors loaded{};
            const uint16_t number = uint16_t(colorsets->colorsetIDAtIndex(i) | bits);
            // A nonzero result means this number gave no colours for the class, so the search
            // moves on to the next.
            if (DaptypeLoadColorset(&loaded, colourClass, number, nullptr, kNumberedColorsetId) != 0)
                continue;
            bool match = true;
            // The outline counts as equal whatever its colour, since bold has overwritten it. The
            // first difference elsewhere ends the comparison.
            for (int surface = 0; surface < count && match; ++surface)
                match = surface == kTextOutlineSurface || loaded[size_t(surface)] == client[size_t(surface)];
            if (match) {
                setColor(colorRegistryNSColorExt::colorFromDapColor(loaded[kTextOutlineSurface]),
                         kTextOutlineSurface);
                return;
            }
        }
    }
}

void mw_EffectMessage::setTextColor(const QColor& color)
{
    setColor(color, kTextSurface);
    didChangeValueForKey("textColor");
}

void mw_EffectMessage::setBackgroundColor(const QColor& color)
{
    setColor(color, kBackgroundSurface);
    didChangeValueForKey("backgroundColor");
}

QSet<QString> mw_EffectMessage::keyPathsForValuesAffectingValueForKey(const QString& key)
{
    // Passing the base class's function makes the answer include the keys inherited from it.
    return affectingKeys(key, messageRows(), &mw_EffectStipplex::keyPathsForValuesAffectingValueForKey);
}

const mw_Effect::Dependents& mw_EffectMessage::dependents() const
{
    // Built once and shared by all objects of the class. invert sees only the tables named here,
    // so leaving out the base's rows would silence the dependents they describe.
    static const Dependents table = invert({&dependencyRows(), &messageRows()});
    return table;
}
