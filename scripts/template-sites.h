#pragma once

// The sites template-maker builds its pages from. Coordinates are layout units (1/256 inch) from the
// panel's centre, each site given by its centre and size.

#include <QColor>
#include <QString>

#include "engine/catalogues/RGBColor.h"
#include "foundation/HORef.h"
#include "model/SSite.h"
#include "platform/AttributedString.h"

namespace templatesites {

constexpr RGBColor rgb(unsigned r, unsigned g, unsigned b)
{
    return {uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257)};
}

// A rectangle filled with a gradient of the style from start to end (start twice for a plain colour).
HORef<SSite> fill(int x, int y, int width, int height, int16_t style, const RGBColor& start,
                  const RGBColor& end, int16_t angle);
// A text box holding the text as given.
HORef<SSite> text(const pf::AttributedString& words, int x, int y, int width, int height);
// A text box of bold serif words in the ink and size.
HORef<SSite> text(const QString& words, int x, int y, int width, int height, const QColor& ink,
                  double points);

} // namespace templatesites
