/*
 * Reads and sets the outline of letters in a text view. The setters turn a value into an attribute
 * applier and pass it to apply(), which changes the selection and the typing attributes together.
 * The getters look at the typing attributes alone, so that second step is what makes a set value
 * readable again.
 */
#include "editors/ns_TextViewExt.h"

#include "editors/mw_TextAttributeApplier.h"
#include "editors/mw_TextView.h"
#include "platform/TextAttributes.h"

namespace ns_TextViewExt {

namespace {

void apply(mw_TextView& view, const mw_TextAttributeApplier& applier)
{
    const QList<mw_TextRange> selection = view.selectedRanges();
    // A refusal leaves both the text and the typing attributes as they were.
    if (!view.shouldChangeTextInRanges(selection, nullptr))
        return;
    applier.applyToTextView(&view, selection);
    view.setTypingAttributes(applier.convertAttributes(view.typingAttributes()));
}

} // namespace

double strokeWidth(const mw_TextView& view)
{
    return pf::TextAttributes::strokeWidth(view.typingAttributes());
}

void setStrokeWidth(mw_TextView& view, double width)
{
    // A width of 0 is stored as "no stroke", which reads the same.
    if (width == 0)
        apply(view, mw_TextAttributeApplier::withAttributesToRemove({pf::TextAttributes::kStrokeWidth}));
    else
        apply(view, mw_TextAttributeApplier::withAttributes({{pf::TextAttributes::kStrokeWidth, width}}));
}

QColor strokeColor(const mw_TextView& view)
{
    return pf::TextAttributes::strokeColor(view.typingAttributes());
}

void setStrokeColor(mw_TextView& view, const QColor& color)
{
    if (color.isValid())
        apply(view, mw_TextAttributeApplier::withAttributes({{pf::TextAttributes::kStrokeColor, color}}));
    else
        apply(view, mw_TextAttributeApplier::withAttributesToRemove({pf::TextAttributes::kStrokeColor}));
}

bool isFilled(const mw_TextView& view)
{
    // Width -3 is filled and stroked, 3 only stroked, 0 only filled.
    return strokeWidth(view) <= 0;
}

bool isStroked(const mw_TextView& view)
{
    return strokeWidth(view) != 0;
}

} // namespace ns_TextViewExt
