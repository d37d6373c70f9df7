#pragma once

// The sites template-maker builds its pages from. Coordinates are layout units (1/256 inch) from the
// panel's centre, each site given by its centre and size.

#include <vector>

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

RGBColor rgb(const QColor& colour);

// A rectangle by its centre and size, layout units.
struct Box
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// How a text is set: family, size, colour, and the outline the text edit panel offers (a stroke width
// in percent of the size: positive outline only, negative outline and fill).
struct TextLook
{
    QString family;
    double points = 12;
    QColor ink = Qt::black;
    bool bold = false;
    bool italic = false;
    double stroke = 0;
    QColor strokeInk;
    Qt::Alignment alignment = Qt::AlignHCenter;
};

// A rectangle filled with a gradient of the style from start to end (start twice for a plain colour).
HORef<SSite> fill(int x, int y, int width, int height, int16_t style, const RGBColor& start,
                  const RGBColor& end, int16_t angle);
// A text box holding the text as given.
HORef<SSite> text(const pf::AttributedString& words, int x, int y, int width, int height);
// A text box of bold serif words in the ink and size.
HORef<SSite> text(const QString& words, int x, int y, int width, int height, const QColor& ink,
                  double points);
// A text box of the words in the look; each line a paragraph.
HORef<SSite> text(const QString& words, const TextLook& look, const Box& box);
// One line of words along the top of a circle about (x, y): the band's middle at `radius`, `thickness`
// deep, spanning `length` along the middle.
HORef<SSite> arcText(const QString& words, const TextLook& look, int x, int y, int radius, int thickness,
                     int length);

// A piece of the clip-art library (its path inside the Graphics folder), fitted to the box.
HORef<SSite> graphic(const QString& file, const Box& box, bool stretch = false);
// A basic shape (a file of the library's Basic Shapes) in the named preset of the effect catalogue,
// its colour surfaces recoloured in turn from `colours` when given. Empty when the preset is unknown.
HORef<SSite> shape(const QString& file, const Box& box, const QString& preset,
                   const std::vector<QColor>& colours = {});
// A photo frame of the library's frame picture with no photo yet: it shows the placeholder.
// Stretched, the frame fills the box whatever its proportions.
HORef<SSite> photoFrame(const QString& frameFile, const Box& box, bool stretch = false);

// The length of a box side that fits `units` into `within` keeping the proportion width:height.
Box fitted(const Box& within, double aspect);

} // namespace templatesites
