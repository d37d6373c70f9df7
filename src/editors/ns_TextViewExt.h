#pragma once

#include <QColor>

class mw_TextView;

// Filled and stroked letters for text views. The stroke width (a percentage of the font size: 0 fill
// only, positive outline only, negative outline and fill) and the stroke colour (the text colour when
// absent) are read from the view's typing attributes and set on the selected text and the typing
// attributes alike, so text typed next carries them.
namespace ns_TextViewExt {

[[nodiscard]] double strokeWidth(const mw_TextView& view);
void setStrokeWidth(mw_TextView& view, double width);
// Invalid when the typing attributes carry none.
[[nodiscard]] QColor strokeColor(const mw_TextView& view);
// An invalid colour removes the stroke colour.
void setStrokeColor(mw_TextView& view, const QColor& color);
[[nodiscard]] bool isFilled(const mw_TextView& view);
[[nodiscard]] bool isStroked(const mw_TextView& view);

} // namespace ns_TextViewExt
