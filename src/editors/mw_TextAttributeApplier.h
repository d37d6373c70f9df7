#pragma once

#include <optional>

#include <QList>
#include <QMap>
#include <QTextCharFormat>
#include <QVariant>

#include "editors/mw_TextView.h"

// Sets and removes a group of character attributes (QTextFormat property ids) over ranges of a text
// view. Every attribute it touches is first removed from each run of a range and then set again, so a
// set attribute replaces the old value on every run and a removed one disappears, while the runs keep
// everything else (two runs in different fonts keep their fonts).
class mw_TextAttributeApplier
{
public:
    using Attributes = QMap<int, QVariant>;

    [[nodiscard]] static mw_TextAttributeApplier withAttributes(const Attributes& attributes);
    [[nodiscard]] static mw_TextAttributeApplier withAttributesToRemove(const QList<int>& names);
    [[nodiscard]] static mw_TextAttributeApplier withAttributes(const Attributes& attributes,
                                                                const QList<int>& namesToRemove);

    [[nodiscard]] const Attributes& attributes() const { return mAttributes; }
    void setAttributes(const Attributes& attributes) { mAttributes = attributes; }
    [[nodiscard]] const QList<int>& attributesToRemove() const { return mAttributesToRemove; }
    void setAttributesToRemove(const QList<int>& names) { mAttributesToRemove = names; }

    // The format of one run after the change.
    [[nodiscard]] QTextCharFormat convertAttributes(const QTextCharFormat& format) const;
    // Every removed or set name, each once, ascending.
    [[nodiscard]] QList<int> affectedAttributes() const;

    // Over the view's selected ranges. False (reported) when the view has no text storage; true, with
    // nothing changed, when the view refuses the change.
    bool applyToTextView(mw_TextView* view) const;
    bool applyToTextView(mw_TextView* view, const mw_TextRange& range) const;
    // Ranges at "not found" are skipped; the change is one step of the text's own undo history.
    bool applyToTextView(mw_TextView* view, const QList<mw_TextRange>& ranges) const;

private:
    Attributes mAttributes;
    QList<int> mAttributesToRemove;
};
