#include "editors/CalendarCommands.h"

#include <QPointer>

#include "document/mw_Document.h"
#include "editors/cal_MinimonthStyleSuiteEditor.h"
#include "foundation/CReportError.h"
#include "model/dm_MWModelCalendar.h"
#include "platform/StringTable.h"
#include "platform/UndoGroup.h"

namespace CalendarCommands {

void editMinimonthStyleSuite(mw_Document& document)
{
    const QVariantMap style = document.calendarStyleSuiteForElementType(
        QLatin1StringView(dm_MWModelCalendar::kElementMiniMonthCell));
    if (style.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    auto* editor =
        new cal_MinimonthStyleSuiteEditor(style, qobject_cast<QWidget*>(document.windowForSheet()));
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // The editor is a sheet: the document may be gone by the time it ends.
    editor->beginSheet([editor = QPointer(editor), document = QPointer(&document)](int code) {
        if (code == 1 && editor && document)
            applyMinimonthStyleSuite(*document, editor->styleSuite());
    });
}

void applyMinimonthStyleSuite(mw_Document& document, const QVariantMap& style)
{
    const pf::UndoGroup step(document.undoManager(), pf::StringTable::commandName("Calendar Style"));
    document.setCalendarStyleSuite(style, QLatin1StringView(dm_MWModelCalendar::kElementMiniMonthCell));
}

} // namespace CalendarCommands

std::span<const DocumentCommand> calendarCommands()
{
    static const DocumentCommand rows[] = {
        {"editMinimonthStyleSuite:", pf::Need::Calendar,
         [](mw_Document& document, const QVariant&) { CalendarCommands::editMinimonthStyleSuite(document); },
         // Only a calendar with mini-months has their style.
         [](mw_Document& document, pf::ActionState& state) {
             state.enabled = !document
                                  .calendarStyleSuiteForElementType(
                                      QLatin1StringView(dm_MWModelCalendar::kElementMiniMonthCell))
                                  .isEmpty();
         }},
    };
    return rows;
}
