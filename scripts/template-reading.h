#pragma once

// How a designed panel reads: the panel drawn with some of its sites, and the WCAG 2 luminance and
// contrast of its colours. Shared by template-maker, which makes the words readable, and the test that
// checks every shipped template.

#include <functional>
#include <vector>

#include <QColor>
#include <QImage>

#include "foundation/HORef.h"

class SPanel;
class SSite;
class SSiteBodyText;

namespace templatereading {

// Dots per inch of the measured drawings: small text stays several pixels high.
inline constexpr double kDotsPerInch = 90.0;
// A colour no design uses, behind a text drawn alone, to find its letters.
inline const QColor kMaskGround{255, 0, 255};

// The whole panel on the ground.
QImage draw(const HORef<SPanel>& panel, const QColor& ground);
// The panel drawn with only the sites `shown` says yes to; the others' hidden flags are put back.
QImage drawOnly(const HORef<SPanel>& panel, const QColor& ground,
                const std::function<bool(const HORef<SSite>&)>& shown);

// The ink of a text's runs that show characters.
struct TextInk
{
    std::vector<QColor> colours; // each fill once, in the order of the text
    double smallestPoints = 0;
    bool outlined = false; // a run has an outline
};
TextInk inkOf(const SSiteBodyText& text);

double luminance(QRgb colour);
double contrast(double luminanceA, double luminanceB);
double contrast(const QColor& a, const QColor& b);

} // namespace templatereading
