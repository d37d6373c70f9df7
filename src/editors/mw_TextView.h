#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>

#include "platform/IndexSet.h"

class QTextDocument;

// A range of characters of a text; a location of pf::kNotFound means "no range".
struct mw_TextRange
{
    qsizetype location = 0;
    qsizetype length = 0;

    [[nodiscard]] bool isNotFound() const { return location == qsizetype(pf::kNotFound); }
    [[nodiscard]] qsizetype end() const { return location + length; }
    friend bool operator==(const mw_TextRange&, const mw_TextRange&) = default;
};

// What the attribute applier, the stroke helpers and the format panel need of a text view: its text
// storage, its selection, its typing attributes (the format of text typed next) and its consent to
// a change. The in-place editors' view is one.
class mw_TextView
{
public:
    virtual ~mw_TextView() = default;

    // Null when the view has no text.
    [[nodiscard]] virtual QTextDocument* textStorage() const = 0;
    // At least one range; an insertion point is a range of length 0.
    [[nodiscard]] virtual QList<mw_TextRange> selectedRanges() const = 0;
    // Whether the view lets the ranges change; `replacements` null: a change of attributes only.
    [[nodiscard]] virtual bool shouldChangeTextInRanges(const QList<mw_TextRange>& ranges,
                                                        const QStringList* replacements) = 0;
    [[nodiscard]] virtual QTextCharFormat typingAttributes() const = 0;
    virtual void setTypingAttributes(const QTextCharFormat& attributes) = 0;
};
