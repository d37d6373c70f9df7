#pragma once

#include <QTextCharFormat>

#include "editors/mw_BodyTextEditor.h"

// The body-text editor turned to the cells of a calendar (day numbers, weekday and month headings):
// their words come from the calendar, only their look changes, and a change to one cell is meant for
// every cell of its kind. The text cannot be changed, the selection always covers all of it, and when
// the session ends with other attributes than it began with, the window gives them to every site of
// the same element type on the page ("applyCalendarElementAttributes:", one undo step).
class mw_CalendarStyleEditor : public mw_BodyTextEditor
{
    Q_OBJECT

public:
    // Keys of the message to the window.
    static constexpr char kCalendarElementTypeKey[] = "calendarElementType";
    static constexpr char kCalendarElementAttributesKey[] = "calendarElementAttributes";

    using mw_BodyTextEditor::mw_BodyTextEditor;

    void beginEditSession() override;
    void endEditSession() override;

    // The character attributes at the start of the view's text; empty (reported) for an empty text or
    // no view.
    [[nodiscard]] static QTextCharFormat editAttributes(const mw_BodyTextEditorView* view);
    // The whole text of the view; (0, 0) (reported) without a view.
    [[nodiscard]] static mw_TextRange editRangeForView(const mw_BodyTextEditorView* view);

    [[nodiscard]] const QTextCharFormat& startingAttributes() const { return mStartingElementAttributes; }

protected:
    void configureEditorView(mw_BodyTextEditorView* view) override;

private:
    QTextCharFormat mStartingElementAttributes;
};
