#include "engine/type/FontKerning.h"

#include <hb.h>

#include <QByteArray>

namespace {

// One of the font's tables for the shaper, kept alive by the blob.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* userData)
{
    if (tag == 0)
        return hb_blob_get_empty();
    char name[5] = {};
    hb_tag_to_string(tag, name);
    const auto* font = static_cast<const SPolyFont*>(userData);
    auto* bytes = new QByteArray(font->GetFontTable(name));
    if (bytes->isEmpty()) {
        delete bytes;
        return hb_blob_get_empty();
    }
    return hb_blob_create(bytes->constData(), static_cast<unsigned int>(bytes->size()),
                          HB_MEMORY_MODE_READONLY, bytes,
                          [](void* data) { delete static_cast<QByteArray*>(data); });
}

} // namespace

FontKerning::FontKerning(const SPolyFont& font) : mFont(font)
{
    if (!mFont.IsValid())
        return;
    mFace = hb_face_create_for_tables(ReferenceTable, &mFont, nullptr);
    mShaper = hb_font_create(mFace);
    const int unitsPerEm = static_cast<int>(hb_face_get_upem(mFace));
    hb_font_set_scale(mShaper, unitsPerEm, unitsPerEm);
}

FontKerning::~FontKerning()
{
    if (mShaper)
        hb_font_destroy(mShaper);
    if (mFace)
        hb_face_destroy(mFace);
}

std::optional<int32_t> FontKerning::PairAdvance(char32_t left, char32_t right)
{
    if (!mShaper)
        return std::nullopt;
    const std::lock_guard<std::mutex> locker(mLock);
    const auto key = std::make_pair(left, right);
    if (const auto found = mPairs.find(key); found != mPairs.end())
        return found->second;
    std::optional<int32_t> advance;
    hb_buffer_t* buffer = hb_buffer_create();
    const uint32_t pair[2] = {uint32_t(left), uint32_t(right)};
    hb_buffer_add_utf32(buffer, pair, 2, 0, 2);
    hb_buffer_guess_segment_properties(buffer);
    if (hb_buffer_get_direction(buffer) == HB_DIRECTION_LTR) {
        hb_shape(mShaper, buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
        // Two glyphs of their own, both in the font; the second one's offset moves its ink.
        if (count == 2 && infos[0].cluster == 0 && infos[1].cluster == 1 && infos[0].codepoint != 0 &&
            infos[1].codepoint != 0)
            advance = positions[0].x_advance + positions[1].x_offset;
    }
    hb_buffer_destroy(buffer);
    mPairs.emplace(key, advance);
    return advance;
}
