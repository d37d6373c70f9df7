#include "editors/CalendarCommands.h"

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"

std::span<const DocumentCommand> calendarCommands()
{
    static const DocumentCommand rows[] = {
        {"editMinimonthStyleSuite:", pf::Need::Calendar,
         [](mw_Document& document, const QVariant&) {
             mw_DocumentCommands::editMinimonthStyleSuite(document);
         }},
    };
    return rows;
}
