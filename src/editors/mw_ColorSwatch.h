#pragma once

#include <QColor>
#include <QIcon>

// The colour buttons' icon in the in-place editors' floating panels.
class mw_ColorSwatch
{
public:
    static constexpr int kIconSize = 18;

    // A rounded square filled with the colour, or only its outline drawn in it; black for an invalid
    // colour.
    [[nodiscard]] static QIcon icon(const QColor& color, bool outline);
};
