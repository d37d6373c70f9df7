#include "merge/MergeCommands.h"

#include "document/mw_Document.h"
#include "merge/mrg_MergeWizard.h"

namespace MergeCommands {

void runMailMergeAssistant(mw_Document& document)
{
    mrg_MergeWizard wizard(qobject_cast<QWidget*>(document.windowForSheet()));
    if (wizard.runModalSettings(document.mergeSettings().get()) == 1)
        document.setMergeSettings(wizard.settings());
}

} // namespace MergeCommands

std::span<const DocumentCommand> mergeCommands()
{
    static const DocumentCommand rows[] = {
        {"runMailMergeAssistant:", pf::Need::MergeData,
         [](mw_Document& document, const QVariant&) { MergeCommands::runMailMergeAssistant(document); }},
    };
    return rows;
}
