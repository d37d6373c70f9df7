#pragma once

#include "engine/catalogues/custEffect.h"

// A custom effect the interface edits: each change yields a new current code and leaves the four lists
// consistent with it.
class mutableCustEffect : public custEffect
{
public:
    using custEffect::custEffect;

    // The code being edited and the code editing starts from.
    void setEffectCode(EffectCode code);
    void setEffectUse(int use);
    void setPlacementType(uint8_t placementType);
    // Chooses an entry of the effect list or of variation list 1, 2 or 3.
    void setEffectHighlightIndex(uint16_t index) { choose(index, 0); }
    void setVariation1HighlightIndex(uint16_t index) { choose(index, 1); }
    void setVariation2HighlightIndex(uint16_t index) { choose(index, 2); }
    void setVariation3HighlightIndex(uint16_t index) { choose(index, 3); }

private:
    void choose(uint16_t index, int list);
};
