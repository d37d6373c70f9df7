#pragma once

#include <optional>

#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "engine/core/Placement.h"

class SSiteBodyText;

// Text helpers of the readers of other products' documents: the fonts they name and the fitting of a
// text frame to the text it was given.
namespace ds_ImportedText {

// The formats a text is made in.
struct Formats
{
    QTextCharFormat characters;
    QTextBlockFormat paragraphs;
};

// The font of a family at a size. A family that is neither installed nor has a stand-in is logged;
// outside designer mode the user font at that size takes its place, in designer mode there is none.
[[nodiscard]] std::optional<QFont> ConstructFont(const QString& family, qreal pointSize, bool bold,
                                                 bool italic);

// Ends an overflow by trying, in turn, the fitted length, the fitted breadth and both (the fitted
// sizes taken once, before the tries); a try that does not help is undone. A text that still
// overflows is logged. Gives the placement the site had before.
Placement FitFrameToText(SSiteBodyText& site);

// Shrinks the text's font, by halving steps and never below 8 points, until the text fits its frame;
// every run takes the attributes of the first at the size chosen. A text that fits is left alone.
void ShrinkFontToFit(SSiteBodyText& site);

// The pivot moved by (dx, dy) along the axes of a placement turned by its baseline angle, each
// coordinate rounded up and held within the coordinates a point has.
[[nodiscard]] APoint ShiftedPivot(const Placement& placement, APoint pivot, double dx, double dy);

// A measured length (a text's size to fit, say) rounded up and held within the lengths a placement
// has; none is 0.
[[nodiscard]] uint16_t PlacementLength(double length);

} // namespace ds_ImportedText
