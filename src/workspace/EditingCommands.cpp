// The document window's edit commands: the double click on a selected site and the choice of the
// in-place editor by the site's type.
#include "workspace/mw_WindowController.h"

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_SiteBodyText.h"
#include "foundation/CReportError.h"
#include "model/dm_MWModelCalendar.h"
#include "platform/DocumentInteraction.h"
#include "platform/StringTable.h"
#include "workspace/WorkspaceCommands.h"
#include "workspace/mw_InPlaceEditing.h"

namespace {

constexpr int kEditBodyTextEvent = 42;

// The English text is passed twice, as the string to look up and as the text beside it, so
// rewording a message here also changes what is looked up in the table.
QString uiString(const char* text)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromUtf8(text),
                                   QString::fromUtf8(text));
}

} // namespace

namespace {

using Window = mw_WindowController;

// The command that edits the site, by its type; empty (reported) for a type without one.
QString editCommandForSite(const mw_Site& site)
{
    // The placeholder test comes before the switch, so the type of a placeholder plays no part:
    // one of type kGraphic gets the placeholder command, not the graphic one.
    if (site.isPlaceholder())
        return QStringLiteral("editSelectedPlaceholder:");
    switch (site.siteType()) {
    case mw_Site::kGraphic:
        return QStringLiteral("editSelectedGraphicSite:");
    case mw_Site::kBasicShape:
        return QStringLiteral("editSelectedBasicShapeSite:");
    case mw_Site::kFill:
        return QStringLiteral("editSelectedFillSite:");
    case mw_Site::kGroup:
        return QStringLiteral("editSelectedGroupSite:");
    case mw_Site::kBodyText:
        // Calendar elements share the type kBodyText with ordinary text boxes, so
        // isCalendarElement() has to tell the two apart.
        return site.isCalendarElement() ? QStringLiteral("editSelectedCalendarElement:")
                                        : QStringLiteral("editSelectedBodyTextSite:");
    case mw_Site::kPhotoFrame:
        return QStringLiteral("editSelectedPhotoFrameSite:");
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
}

// Turns the selected site into a command name and sends that through the window instead of calling
// an editor directly. A selected graphic, for example, goes from editSelectedGraphicSite: to
// replaceGraphic, which in turn sends replaceSiteGraphic:.
void editSelectedSite(Window& window)
{
    const std::shared_ptr<mw_Site> site = window.lastSelectedSite();
    if (!site) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QString command = editCommandForSite(*site);
    // An empty name has already been reported by editCommandForSite, so a second report is left
    // out.
    if (command.isEmpty())
        return;
    if (!window.tryToPerform(command))
        CReportError::ReportError(__FILE__, __LINE__);
}

// The last selected site when it is of the type; null (reported) otherwise.
std::shared_ptr<mw_Site> selectedSiteOfType(const Window& window, int type)
{
    std::shared_ptr<mw_Site> site = window.lastSelectedSite();
    if (!site || site->siteType() != type) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    return site;
}

// Accepts a null site, so callers can pass the result of selectedSiteOfType straight in. The
// window must also have a document, or no editor starts.
void startEditor(Window& window, mw_InPlaceEditing::Editor editor, const std::shared_ptr<mw_Site>& site)
{
    if (!window.document() || !site) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mw_InPlaceEditing::start(editor, window, site);
}

void editBodyTextSite(Window& window)
{
    // The recorder is optional, and the edit goes on without one. The event is recorded before the
    // selection is checked, so a request that ends without an editor is counted too.
    if (const auto& record = pf::service<mw_DocumentCommands::RecordEvent>())
        record(mw_DocumentCommands::kUsageEventType, kEditBodyTextEvent,
               QStringLiteral("edit body text site"));
    startEditor(window, mw_InPlaceEditing::Editor::BodyText, selectedSiteOfType(window, mw_Site::kBodyText));
}

// A mini month's cell is edited as text, the other calendar elements by their style.
void editCalendarElement(Window& window)
{
    // Calendar elements are body text sites by type, hence kBodyText here; the next test then
    // turns away ordinary text boxes, which matters because the command can also be sent by name
    // without passing through editSelectedSite.
    const std::shared_ptr<mw_Site> site = selectedSiteOfType(window, mw_Site::kBodyText);
    if (!site || !site->isCalendarElement()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // Going through the named command, not startEditor, gives a mini month's cell the whole body
    // text path, its usage event included.
    if (site->calendarElementType() == QLatin1String(dm_MWModelCalendar::kElementMiniMonthCell))
        window.tryToPerform(QStringLiteral("editSelectedBodyTextSite:"));
    else
        startEditor(window, mw_InPlaceEditing::Editor::CalendarStyle, site);
}

// A group opens no editor: the double click only explains that it must be ungrouped first. Without
// an installed interaction nothing is shown.
void warnOfGroup(Window& window)
{
    if (!selectedSiteOfType(window, mw_Site::kGroup))
        return;
    if (pf::DocumentInteraction* interaction = pf::DocumentInteraction::installed())
        interaction->showAlert(window.document(), pf::DocumentInteraction::AlertStyle::Warning,
                               uiString("Warning:"),
                               uiString("This object is grouped. Please select Ungroup from the Arrange menu "
                                        "before attempting to make changes to the object."));
}

void replaceGraphic(Window& window)
{
    // The argument carries a bare mw_Site pointer, so the receiver has to unpack exactly that
    // type. The shared pointer held here keeps the site alive until the command returns.
    if (const std::shared_ptr<mw_Site> site = selectedSiteOfType(window, mw_Site::kGraphic))
        window.tryToPerform(QStringLiteral("replaceSiteGraphic:"), QVariant::fromValue(site.get()));
}

} // namespace

// The rows state no needs, so addWindowCommands does not wrap them to end an open editor first,
// and each handler checks the selection itself. The array is static because the returned span only
// points into it.
std::span<const WindowCommand> editingCommands()
{
    using Editor = mw_InPlaceEditing::Editor;
    static const WindowCommand rows[] = {
        {"editSelectedSite:", {}, [](Window& w, const QVariant&) { editSelectedSite(w); }},
        {"editSelectedBodyTextSite:", {}, [](Window& w, const QVariant&) { editBodyTextSite(w); }},
        {"editSelectedCalendarElement:", {}, [](Window& w, const QVariant&) { editCalendarElement(w); }},
        {"editSelectedBasicShapeSite:",
         {},
         [](Window& w, const QVariant&) {
             startEditor(w, Editor::BasicShape, selectedSiteOfType(w, mw_Site::kBasicShape));
         }},
        {"editSelectedPhotoFrameSite:",
         {},
         [](Window& w, const QVariant&) {
             startEditor(w, Editor::PhotoFrame, selectedSiteOfType(w, mw_Site::kPhotoFrame));
         }},
        // Fills have no editor.
        {"editSelectedFillSite:",
         {},
         [](Window& w, const QVariant&) { (void)selectedSiteOfType(w, mw_Site::kFill); }},
        {"editSelectedGroupSite:", {}, [](Window& w, const QVariant&) { warnOfGroup(w); }},
        {"editSelectedGraphicSite:", {}, [](Window& w, const QVariant&) { replaceGraphic(w); }},
    };
    return rows;
}
