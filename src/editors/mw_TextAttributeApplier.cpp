/*
 * Rewrites the character formats of chosen ranges in a text view, run by run. The shorter
 * overloads all lead to the one taking a list of ranges, which asks the view for consent, works
 * out the new format of each run through convertAttributes and then writes them through one
 * cursor. The text itself is never changed, so positions stay valid throughout.
 */
#include "editors/mw_TextAttributeApplier.h"

#include <algorithm>
#include <set>
#include <vector>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "foundation/CReportError.h"

namespace {

// A slice of a run inside a range, with the format it ends with.
struct RunSlice
{
    int start;
    int end;
    QTextCharFormat format;
};

} // namespace

mw_TextAttributeApplier mw_TextAttributeApplier::withAttributes(const Attributes& attributes)
{
    return withAttributes(attributes, {});
}

mw_TextAttributeApplier mw_TextAttributeApplier::withAttributesToRemove(const QList<int>& names)
{
    return withAttributes({}, names);
}

mw_TextAttributeApplier mw_TextAttributeApplier::withAttributes(const Attributes& attributes,
                                                                const QList<int>& namesToRemove)
{
    mw_TextAttributeApplier applier;
    applier.mAttributes = attributes;
    applier.mAttributesToRemove = namesToRemove;
    return applier;
}

QTextCharFormat mw_TextAttributeApplier::convertAttributes(const QTextCharFormat& format) const
{
    QTextCharFormat converted = format;
    // Removal comes first, so a name that is both removed and set ends up with the set value.
    for (const int name : mAttributesToRemove)
        converted.clearProperty(name);
    for (auto it = mAttributes.cbegin(); it != mAttributes.cend(); ++it)
        converted.setProperty(it.key(), it.value());
    return converted;
}

QList<int> mw_TextAttributeApplier::affectedAttributes() const
{
    // The set drops names found in both lists and puts them in ascending order.
    std::set<int> names(mAttributesToRemove.cbegin(), mAttributesToRemove.cend());
    for (auto it = mAttributes.cbegin(); it != mAttributes.cend(); ++it)
        names.insert(it.key());
    return QList<int>(names.cbegin(), names.cend());
}

bool mw_TextAttributeApplier::applyToTextView(mw_TextView* view) const
{
    if (!view) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return applyToTextView(view, view->selectedRanges());
}

bool mw_TextAttributeApplier::applyToTextView(mw_TextView* view, const mw_TextRange& range) const
{
    return applyToTextView(view, QList<mw_TextRange>{range});
}

bool mw_TextAttributeApplier::applyToTextView(mw_TextView* view, const QList<mw_TextRange>& ranges) const
{
    if (!view) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // A refusal by the view is not an error, so it counts as success.
    if (!view->shouldChangeTextInRanges(ranges, nullptr))
        return true;
    QTextDocument* storage = view->textStorage();
    if (!storage) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const int characters = storage->characterCount() - 1; // without the final paragraph mark
    QTextCursor cursor(storage);
    // The edit block joins the changes to all ranges into a single undo step.
    cursor.beginEditBlock();
    for (const mw_TextRange& range : ranges) {
        if (range.isNotFound())
            continue;
        // Clamped before narrowing to int. In a text of 10 characters, location 8 with length 5
        // becomes 8 to 10; an insertion point gives equal ends and so no slices.
        const int from = int(std::clamp<qsizetype>(range.location, 0, characters));
        const int to = int(std::clamp<qsizetype>(range.end(), from, characters));
        // Collect first: changing formats splits and merges the runs being walked.
        std::vector<RunSlice> slices;
        for (QTextBlock block = storage->findBlock(from); block.isValid() && block.position() < to;
             block = block.next()) {
            for (auto run = block.begin(); !run.atEnd(); ++run) {
                const QTextFragment fragment = run.fragment();
                // Cuts the run to the range, so a run reaching past either end changes only inside
                // it.
                const int start = std::max(from, fragment.position());
                const int end = std::min(to, fragment.position() + fragment.length());
                if (start < end)
                    slices.push_back({start, end, convertAttributes(fragment.charFormat())});
            }
        }
        for (const RunSlice& slice : slices) {
            cursor.setPosition(slice.start);
            cursor.setPosition(slice.end, QTextCursor::KeepAnchor);
            // Replaces the run's whole format; merging would leave the removed properties in
            // place.
            cursor.setCharFormat(slice.format);
        }
    }
    cursor.endEditBlock();
    return true;
}
