/*
 * Supplies the command table for printing and document setup, and the work behind each row.
 * Printing commits open edits, may show a modal tip and then hands over to the print service.
 * Setup lets a dialog work on a copy of the settings and writes the result back as one undo step,
 * and a validator on its row switches the command off for projects that can't use it.
 */
#include "printing/PrintingCommands.h"

#include <algorithm>

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "foundation/CReportError.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelLabel.h"
#include "model/dm_MWModelPhotoCard.h"
#include "model/dm_MWModelPostcard.h"
#include "platform/StringTable.h"
#include "platform/UndoGroup.h"
#include "printing/prn_CardPrintTipWindowController.h"
#include "printing/prn_PrintService.h"
#include "printing/ui_DocumentSettings.h"

namespace PrintingCommands {

namespace {

// Compared as whole values, not tested as bits: a mask of 20 (16 + 4) matches none of them.
constexpr uint32_t kCardMasks[] = {4, 16, 1024};

QWidget* windowOf(const mw_Document& document)
{
    // Null when the sheet's window is null or is not a QWidget.
    return qobject_cast<QWidget*>(document.windowForSheet());
}

} // namespace

bool showsCardPrintTip(const mw_Document& document)
{
    const dm_MWModel* model = document.mwModel();
    if (!model) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // The mask is tested first, so the tip's own setting is asked only for card projects.
    return std::ranges::find(kCardMasks, model->GetMask()) != std::end(kCardMasks) &&
           prn_CardPrintTipWindowController::shouldShowCardPrintTip();
}

void print(mw_Document& document)
{
    // An open editor's text is the document's too: it prints as it stands.
    if (!document.commitEditing())
        return;
    // Recorded after the edit is committed and before the print service runs: a refused commit
    // leaves no event, and how the printing ends doesn't change the count.
    mw_DocumentCommands::recordEvent(kPrintedEvent);
    if (showsCardPrintTip(document))
        prn_CardPrintTipWindowController::sharedCardPrintTipWindowController().runModal(windowOf(document));
    prn_PrintService::printDocument(document, windowOf(document));
}

QString documentSetupDialogName(const mw_Document& document, bool presetsExist)
{
    // A null model fails each cast below and ends at the general dimensions dialog. For a greeting
    // card only designer mode decides; presetsExist plays no part.
    const dm_MWModel* model = document.mwModel();
    if (dynamic_cast<const dm_MWModelGreeting*>(model))
        return PreferencesDefaultsKeysCPP::GetDesignerMode() ? QStringLiteral("ds_CardFoldAndDimensions")
                                                             : QStringLiteral("ds_CardFold");
    if (dynamic_cast<const dm_MWModelLabel*>(model) || dynamic_cast<const dm_MWModelPostcard*>(model) ||
        dynamic_cast<const dm_MWModelPhotoCard*>(model))
        return presetsExist ? QStringLiteral("ds_PresetLabelDimensions")
                            : QStringLiteral("ds_LabelDimensions");
    return presetsExist ? QStringLiteral("ds_PresetDimensions") : QStringLiteral("ds_Dimensions");
}

void runDocumentSetup(mw_Document& document)
{
    const QVariantMap settings = document.documentSettings();
    // A missing key yields an empty list, which counts as no presets.
    const bool presetsExist =
        !settings.value(QLatin1String(mw_Document::kPresetSettingsKey)).toList().isEmpty();
    ui_DocumentSettings dialog(documentSetupDialogName(document, presetsExist), windowOf(document));
    // Any result other than 1 leaves the document untouched and adds no undo step.
    if (dialog.runModalWithDocumentSettings(settings) == 1)
        applyDocumentSettings(document, dialog.documentSettings());
}

void applyDocumentSettings(mw_Document& document, const QVariantMap& settings)
{
    // The group has to be a named local: it stays open until the function returns, so the change
    // below falls inside it.
    const pf::UndoGroup step(document.undoManager(), pf::StringTable::commandName("Document Settings"));
    document.setDocumentSettings(settings);
}

} // namespace PrintingCommands

namespace {

// Calendars have no setup; folded cards outside designer mode only while single-sided.
void validateDocumentSetup(mw_Document& document, pf::ActionState& state)
{
    const dm_MWModel* model = document.mwModel();
    // Returning early, or matching no case below, leaves state.enabled as the caller set it.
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
    // Static, because the returned span only points at the rows and has to stay valid after the
    // call.
    static const DocumentCommand rows[] = {
        {"printDocument:", pf::Need::Document,
         [](mw_Document& document, const QVariant&) { PrintingCommands::print(document); }},
        {"runDocumentSetup:", pf::Need::Document,
         [](mw_Document& document, const QVariant&) { PrintingCommands::runDocumentSetup(document); },
         validateDocumentSetup},
    };
    return rows;
}
