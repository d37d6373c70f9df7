#pragma once

#include <utility>

#include <hb.h>

namespace textsheet {

// The shaper's distance from the first letter's pen to the second's, in font units.
class Shaper
{
public:
    explicit Shaper(const char* file)
    {
        hb_blob_t* blob = hb_blob_create_from_file(file);
        mFace = hb_face_create(blob, 0);
        hb_blob_destroy(blob);
        mFont = hb_font_create(mFace);
        const int upem = int(hb_face_get_upem(mFace));
        hb_font_set_scale(mFont, upem, upem);
    }
    ~Shaper()
    {
        hb_font_destroy(mFont);
        hb_face_destroy(mFace);
    }
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    // The pair's distance and the first letter's plain advance.
    std::pair<int, int> Shape(char left, char right) const
    {
        hb_buffer_t* buffer = hb_buffer_create();
        const char text[2] = {left, right};
        hb_buffer_add_utf8(buffer, text, 2, 0, 2);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(mFont, buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, nullptr);
        const int kerned = count == 2 ? positions[0].x_advance + positions[1].x_offset : 0;
        const int plain = count == 2 ? int(hb_font_get_glyph_h_advance(mFont, infos[0].codepoint)) : 0;
        hb_buffer_destroy(buffer);
        return {kerned, plain};
    }

private:
    hb_face_t* mFace = nullptr;
    hb_font_t* mFont = nullptr;
};

} // namespace textsheet
