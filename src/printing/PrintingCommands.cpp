#include "printing/PrintingCommands.h"

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "model/dm_MWModelGreeting.h"

namespace {

// Calendars have no setup; folded cards outside designer mode only while single-sided.
void validateDocumentSetup(mw_Document& document, pf::ActionState& state)
{
    const dm_MWModel* model = document.mwModel();
    if (!model)
        return;
    if (document.isCalendar())
        state.enabled = false;
    else if (dynamic_cast<const dm_MWModelGreeting*>(model) && !PreferencesDefaultsKeysCPP::GetDesignerMode())
        state.enabled = !document.isDoubleSided();
}

} // namespace

std::span<const DocumentCommand> printingCommands()
{
    static const DocumentCommand rows[] = {
        {"printDocument:", pf::Need::Document,
         [](mw_Document& document, const QVariant&) { mw_DocumentCommands::printDocument(document); }},
        {"runDocumentSetup:", pf::Need::Document,
         [](mw_Document& document, const QVariant&) { mw_DocumentCommands::runDocumentSetup(document); },
         validateDocumentSetup},
    };
    return rows;
}
