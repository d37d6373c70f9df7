#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

#include "engine/effects/CustomEffects.h"
#include "engine/effects/EffectCode.h"

class mutableCustEffect;

// The four choice lists of one effect code for the custom-effect panel: list 0 the effects (the
// engine's 26 and the two gradients), lists 1..3 the variations the effect offers, each with the entry
// that matches the code being edited. Titles and entry names come from the effect catalogue. A
// custEffect never changes; mutableCustEffect recomputes the code and the lists on every choice.
class custEffect
{
public:
    static constexpr uint16_t kLinearGradientEntry = 26;
    static constexpr uint16_t kRadialGradientEntry = 27;
    static constexpr uint16_t kEffectListLength = 28;
    static constexpr EffectCode kLinearGradient{0, 0x1000};
    static constexpr EffectCode kRadialGradient{0, 0x1100};

    // {0, 0} for a basic shape or text on a rectangle.
    custEffect() : custEffect(EffectCode{}, 0, 1) {}
    // use: what the effect is for (0 a basic shape or text, 1 and 2 narrower uses, 3 none);
    // placementType: 1 rectangle, 2 and 4 arcs.
    custEffect(EffectCode code, int use, uint8_t placementType);
    virtual ~custEffect() = default;
    custEffect(const custEffect&) = default;
    custEffect& operator=(const custEffect&) = default;

    // An unchanging snapshot: for a mutable one the copy does not follow later choices.
    custEffect copy() const { return custEffect(*this); }
    // Starts from this one's current code and repeats its four choices.
    mutableCustEffect mutableCopy() const;

    EffectCode effectCode() const { return _effectCode; }
    int effectUse() const { return _effectUse; }
    uint8_t placementType() const { return _plmType; }

    uint16_t effectHightlightIndex() const { return uint16_t(_cusEffect[0].highlightIndex); }
    uint16_t variation1HighlightIndex() const { return uint16_t(_cusEffect[1].highlightIndex); }
    uint16_t variation2HighlightIndex() const { return uint16_t(_cusEffect[2].highlightIndex); }
    uint16_t variation3HighlightIndex() const { return uint16_t(_cusEffect[3].highlightIndex); }

    QStringList effectNameList() const { return nameList(0); }
    QStringList variation1NameList() const { return nameList(1); }
    QStringList variation2NameList() const { return nameList(2); }
    QStringList variation3NameList() const { return nameList(3); }
    int countOfEffectName() const { return int(nameList(0).size()); }
    int countOfVariation1Name() const { return int(nameList(1).size()); }
    int countOfVariation2Name() const { return int(nameList(2).size()); }
    int countOfVariation3Name() const { return int(nameList(3).size()); }
    QString effectListName() const { return listName(0); }
    QString variation1ListName() const { return listName(1); }
    QString variation2ListName() const { return listName(2); }
    QString variation3ListName() const { return listName(3); }

    // The engine's record of a list (0..3).
    const CusEffect& list(int index) const { return _cusEffect[size_t(index)]; }

protected:
    // Rebuilds the four lists for the current code.
    void buildCannedEffectCustomData();
    // The code that choosing entry value in list index yields; a list outside 0..3 is reported and
    // gives {0, 0}.
    EffectCode editCannedEffectCustomDataHighlight(uint16_t value, int index) const;

    CustomEffects::Lists _cusEffect{};
    EffectCode _effectCode;
    EffectCode _initEffectCode;
    int _effectUse = 0;
    uint8_t _plmType = 1;

private:
    // The catalogue's names of a list; none for a list that is not offered.
    QStringList nameList(int index) const;
    QString listName(int index) const;
};
