/*
 * Gives the workspace commands to the window and the document, printing, merge, export and
 * calendar tables to the document, in that order; another feature's table has to be joined to the
 * list here.
 */
#include "app/WindowCommands.h"

#include "document/DocumentCommands.h"
#include "document/mw_Document.h"
#include "editors/CalendarCommands.h"
#include "export/ExportCommands.h"
#include "merge/MergeCommands.h"
#include "printing/PrintingCommands.h"
#include "workspace/WorkspaceCommands.h"
#include "workspace/mw_DocumentWindow.h"

namespace WindowCommands {

void compose(mw_DocumentWindow& window, mw_Document& document)
{
    window.addCommands(workspaceCommands());
    for (const std::span<const DocumentCommand> rows :
         {documentCommands(), printingCommands(), mergeCommands(), exportCommands(), calendarCommands()})
        addDocumentCommands(document, rows);
}

} // namespace WindowCommands
