#include "export/ExportCommands.h"

#include "document/mw_Document.h"
#include "export/ui_JPEGExportCommands.h"

std::span<const DocumentCommand> exportCommands()
{
    static const DocumentCommand rows[] = {
        {"runSaveAsJPEG:", pf::Need::Document,
         [](mw_Document& document, const QVariant&) { ui_JPEGExportCommands::savePanels(document); }},
        {"runSendViaEmailJPEG:", pf::Need::Document,
         [](mw_Document& document, const QVariant&) { (void)ui_JPEGExportCommands::mailPanels(document); }},
    };
    return rows;
}
