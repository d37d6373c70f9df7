#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/type/SPolyFont.h"

struct hb_face_t;
struct hb_font_t;

// A font's kerning of character pairs as the text shaper applies it: the pair's kerning tables (GPOS
// pair adjustments, else the kern table) through HarfBuzz, over the font's own tables.
class FontKerning
{
public:
    explicit FontKerning(const SPolyFont& font);
    ~FontKerning();
    FontKerning(const FontKerning&) = delete;
    FontKerning& operator=(const FontKerning&) = delete;

    // From the left character's pen to the right one's, in font units: the left one's advance with the
    // pair's kerning. None when the font has no glyph for either or shapes the pair as one glyph.
    [[nodiscard]] std::optional<int32_t> PairAdvance(char32_t left, char32_t right);

private:
    SPolyFont mFont;
    hb_face_t* mFace = nullptr;
    hb_font_t* mShaper = nullptr;
    std::mutex mLock;
    std::map<std::pair<char32_t, char32_t>, std::optional<int32_t>> mPairs;
};
