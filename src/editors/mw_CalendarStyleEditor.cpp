#include "editors/mw_CalendarStyleEditor.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QVariantMap>

#include "document/mw_SiteBodyText.h"
#include "foundation/CReportError.h"

void mw_CalendarStyleEditor::configureEditorView(mw_BodyTextEditorView* view)
{
    if (!view) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mw_BodyTextEditor::configureEditorView(view);
    // Every click and key selects the whole text again; characters are never replaced, and
    // attributes change only over the whole text.
    view->setSelectionFilter([view](const mw_TextRange&) { return editRangeForView(view); });
    view->setChangeFilter([view](const mw_TextRange& range, const QString* replacement) {
        return !replacement && range == editRangeForView(view);
    });
    view->setSelectedRange(editRangeForView(view));
}

QTextCharFormat mw_CalendarStyleEditor::editAttributes(const mw_BodyTextEditorView* view)
{
    const QTextDocument* text = view ? view->document() : nullptr;
    if (!text || text->isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    const QTextBlock first = text->begin();
    const QTextBlock::iterator run = first.begin();
    return run.atEnd() ? first.charFormat() : run.fragment().charFormat();
}

mw_TextRange mw_CalendarStyleEditor::editRangeForView(const mw_BodyTextEditorView* view)
{
    if (!view) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {0, 0};
    }
    return {0, view->document()->characterCount() - 1};
}

void mw_CalendarStyleEditor::beginEditSession()
{
    mw_BodyTextEditor::beginEditSession();
    if (view())
        view()->setSelectedRange(editRangeForView(view()));
    mStartingElementAttributes = editAttributes(view());
}

void mw_CalendarStyleEditor::endEditSession()
{
    if (isInEditSession()) {
        const QTextCharFormat attributes = editAttributes(view());
        const QString type = site() ? site()->calendarElementType() : QString();
        if (attributes != mStartingElementAttributes) {
            if (type.isEmpty() || !window() ||
                !window()->performWindowAction(QStringLiteral("applyCalendarElementAttributes:"),
                                        QVariantMap{{QLatin1String(kCalendarElementTypeKey), type},
                                                    {QLatin1String(kCalendarElementAttributesKey),
                                                     QVariant::fromValue(attributes)}}))
                CReportError::ReportError(__FILE__, __LINE__);
        }
    }
    mStartingElementAttributes = QTextCharFormat();
    mw_BodyTextEditor::endEditSession();
}
