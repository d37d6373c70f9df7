/*
 * Presents the modifier word and surface colours inherited from mw_EffectStipplex as named text
 * properties. The yes/no getters test bits straight in the word, so no style is stored a second
 * time, and the simple setters hand setStyle a mask with the property's own name. Bold stands
 * apart with its own setter, because it also involves the colour of the outline surface. Text and
 * background colours are read by surface number through the base class, so they follow its colour
 * bank and transforms.
 */
#pragma once

#include "engine/effectobjects/mw_EffectStipplex.h"

// The effect object of text: the text-style bits of the modifier word as yes/no properties, "plain"
// clearing the styles, and the text (face) and background colours by name.
class mw_EffectMessage : public mw_EffectStipplex
{
    Q_OBJECT
    Q_PROPERTY(bool plain READ plain WRITE setPlain NOTIFY plainChanged)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY boldChanged)
    Q_PROPERTY(bool italic READ italic WRITE setItalic NOTIFY italicChanged)
    Q_PROPERTY(bool tilted READ tilted WRITE setTilted NOTIFY tiltedChanged)
    Q_PROPERTY(bool staggered READ staggered WRITE setStaggered NOTIFY staggeredChanged)
    Q_PROPERTY(bool wacky READ wacky WRITE setWacky NOTIFY wackyChanged)
    Q_PROPERTY(bool cutout READ cutout WRITE setCutout NOTIFY cutoutChanged)
    Q_PROPERTY(bool rolling READ rolling WRITE setRolling NOTIFY rollingChanged)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap NOTIFY wordWrapChanged)
    Q_PROPERTY(bool verticalText READ verticalText WRITE setVerticalText NOTIFY verticalTextChanged)
    Q_PROPERTY(bool extraLetterQuarterSpacing READ extraLetterQuarterSpacing WRITE
                   setExtraLetterQuarterSpacing NOTIFY extraLetterQuarterSpacingChanged)
    Q_PROPERTY(bool extraLetterHalfSpacing READ extraLetterHalfSpacing WRITE setExtraLetterHalfSpacing NOTIFY
                   extraLetterHalfSpacingChanged)
    Q_PROPERTY(bool extraLineHalfSpacing READ extraLineHalfSpacing WRITE setExtraLineHalfSpacing NOTIFY
                   extraLineHalfSpacingChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(
        QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)

public:
    // These masks share one 16-bit word with the base class's kVertFlipBit (0x0001) and
    // kHorzFlipBit (0x0200). A new style must keep clear of those two as well; 0x8000 is the only
    // bit that neither class names.
    static constexpr uint16_t kExtraLetterQuarterSpacing = 0x0002;
    // Two bits, 0x0004 and 0x0008. hasModifiersBits says yes when either one is set, so a test
    // against this mask does not need both.
    static constexpr uint16_t kBoldBits = 0x000C;
    static constexpr uint16_t kItalic = 0x0010;
    static constexpr uint16_t kTilted = 0x0020;
    static constexpr uint16_t kWacky = 0x0040;
    static constexpr uint16_t kRolling = 0x0080;
    static constexpr uint16_t kStaggered = 0x0100;
    static constexpr uint16_t kCutout = 0x0400;
    static constexpr uint16_t kWordWrap = 0x0800;
    static constexpr uint16_t kExtraLetterHalfSpacing = 0x1000;
    static constexpr uint16_t kExtraLineHalfSpacing = 0x2000;
    static constexpr uint16_t kVerticalText = 0x4000;
    // Bold, italic, tilted, wacky, rolling, staggered and cutout.
    static constexpr uint16_t plainBits = 0x05FC;
    // Surface numbers as colorAtSurface takes them, within 0..22. For a gradient effect it knows
    // only 0 to 2, so surface 3 has no colour there.
    static constexpr int kTextSurface = 2;
    static constexpr int kTextOutlineSurface = 3;
    static constexpr int kBackgroundSurface = 0;

    // Hides the base factory of the same name, so callers get the text class and not a plain
    // mw_EffectStipplex.
    static std::unique_ptr<mw_EffectMessage> withSEffect(const SEffect& effect);
    static std::unique_ptr<mw_EffectMessage> withSSite(const EffectSiteRecord* site);
    // Needed because the base version makes an mw_EffectStipplex by name, and a copied text effect
    // would lose its class.
    [[nodiscard]] std::unique_ptr<mw_Effect> copy() const override;

    // True only when none of the style bits is set. A word of 0x0800 (word wrap alone) is still
    // plain; 0x0810 (word wrap and italic) is not.
    bool plain() const { return !hasModifiersBits(plainBits); }
    // True clears every style (bold first); false does nothing.
    void setPlain(bool plain);
    // Bold is the thick outline in the text's own colour.
    bool bold() const;
    // Off, the outline takes back the colour of the colour set the other colours match; with colours
    // of no set it keeps the text's colour.
    void setBold(bool bold);
    bool italic() const { return hasModifiersBits(kItalic); }
    // The string is the name under which Q_PROPERTY declares the property; rename both together.
    void setItalic(bool on) { setStyle(kItalic, on, "italic"); }
    bool tilted() const { return hasModifiersBits(kTilted); }
    void setTilted(bool on) { setStyle(kTilted, on, "tilted"); }
    bool staggered() const { return hasModifiersBits(kStaggered); }
    void setStaggered(bool on) { setStyle(kStaggered, on, "staggered"); }
    bool wacky() const { return hasModifiersBits(kWacky); }
    void setWacky(bool on) { setStyle(kWacky, on, "wacky"); }
    bool cutout() const { return hasModifiersBits(kCutout); }
    void setCutout(bool on) { setStyle(kCutout, on, "cutout"); }
    bool rolling() const { return hasModifiersBits(kRolling); }
    void setRolling(bool on) { setStyle(kRolling, on, "rolling"); }
    bool wordWrap() const { return hasModifiersBits(kWordWrap); }
    void setWordWrap(bool on) { setStyle(kWordWrap, on, "wordWrap"); }
    bool verticalText() const { return hasModifiersBits(kVerticalText); }
    void setVerticalText(bool on) { setStyle(kVerticalText, on, "verticalText"); }
    // Quarter and half letter spacing are separate bits and neither getter looks at the other, so
    // both can read true at once.
    bool extraLetterQuarterSpacing() const { return hasModifiersBits(kExtraLetterQuarterSpacing); }
    void setExtraLetterQuarterSpacing(bool on)
    {
        setStyle(kExtraLetterQuarterSpacing, on, "extraLetterQuarterSpacing");
    }
    bool extraLetterHalfSpacing() const { return hasModifiersBits(kExtraLetterHalfSpacing); }
    void setExtraLetterHalfSpacing(bool on)
    {
        setStyle(kExtraLetterHalfSpacing, on, "extraLetterHalfSpacing");
    }
    bool extraLineHalfSpacing() const { return hasModifiersBits(kExtraLineHalfSpacing); }
    void setExtraLineHalfSpacing(bool on) { setStyle(kExtraLineHalfSpacing, on, "extraLineHalfSpacing"); }
    // Gives the colour after the bank's transforms, since colorAtSurface reads the effect's
    // colours and not the bank's.
    QColor textColor() const { return colorAtSurface(kTextSurface); }
    void setTextColor(const QColor& color);
    QColor backgroundColor() const { return colorAtSurface(kBackgroundSurface); }
    void setBackgroundColor(const QColor& color);

    // Static, so it hides the base function instead of overriding it; the class named in the call
    // decides which rows are used.
    static QSet<QString> keyPathsForValuesAffectingValueForKey(const QString& key);

signals:
    void plainChanged();
    void boldChanged();
    void italicChanged();
    void tiltedChanged();
    void staggeredChanged();
    void wackyChanged();
    void cutoutChanged();
    void rollingChanged();
    void wordWrapChanged();
    void verticalTextChanged();
    void extraLetterQuarterSpacingChanged();
    void extraLetterHalfSpacingChanged();
    void extraLineHalfSpacingChanged();
    void textColorChanged();
    void backgroundColorChanged();

protected:
    // Virtual, so base-class code working on a text effect reaches this class's table.
    const Dependents& dependents() const override;

private:
    void setStyle(uint16_t bits, bool on, const char* key);
    void restoreOutline();
};
