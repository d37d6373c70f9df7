#include "merge/MergeCommands.h"

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"

std::span<const DocumentCommand> mergeCommands()
{
    static const DocumentCommand rows[] = {
        {"runMailMergeAssistant:", pf::Need::MergeData,
         [](mw_Document& document, const QVariant&) {
             mw_DocumentCommands::runMailMergeAssistant(document);
         }},
    };
    return rows;
}
