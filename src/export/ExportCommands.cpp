#include "export/ExportCommands.h"

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"

std::span<const DocumentCommand> exportCommands()
{
    static const DocumentCommand rows[] = {
        {"runSaveAsJPEG:", pf::Need::Document,
         [](mw_Document& document, const QVariant&) { mw_DocumentCommands::runSaveAsJPEG(document); }},
        {"runSendViaEmailJPEG:", pf::Need::Document,
         [](mw_Document& document, const QVariant&) {
             (void)mw_DocumentCommands::runSendViaEmailJPEG(document);
         }},
    };
    return rows;
}
