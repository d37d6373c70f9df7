#pragma once

#include <map>

#include "engine/type/SGlyphSet.h"

// The cache of glyph sets, one per font; main thread only.
class SGlyphMan
{
public:
    static constexpr std::size_t kMaxSets = 6;
    static constexpr std::size_t kKeptSets = 5;

    static void InitGlobals();
    static void CloseGlobals();

    // The font's glyph set, built when missing; unused sets are dropped first when the cache is full.
    HORef<SGlyphSet> GetGlyphSet(const SPolyFont& font);
    void DeleteUnusedGlyphs();
    std::size_t SetCount() const { return mSets.size(); }

private:
    std::map<SPolyFont::Key, HORef<SGlyphSet>> mSets;
};

// The instance, created on first use.
SGlyphMan* GetGlyphMan();
