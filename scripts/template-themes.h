#pragma once

// The looks of template-maker's designs: colours, fonts, clip art and effect presets that belong
// together. A design takes one theme and one layout recipe.

#include <array>

#include <QColor>

namespace templatethemes {

struct Theme
{
    const char* name;
    QColor paper;   // the lightest ground
    QColor ground;  // the second ground, for gradients and panels
    QColor accent;  // bands, ribbons and outlines
    QColor accent2; // a second strong colour
    QColor ink;     // words on the paper
    const char* titleFont;
    const char* bodyFont;
    bool italicTitle;
    // Clip art of the library (paths inside the Graphics folder); the first is the main piece.
    std::array<const char*, 3> art;
    // Effect catalogue presets: for badges and seals, and for ribbons and bands.
    const char* badgePreset;
    const char* ribbonPreset;
};

// The theme of the name, or null.
const Theme* find(const char* name);

} // namespace templatethemes
