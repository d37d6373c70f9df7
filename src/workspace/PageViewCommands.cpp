// The editing window's edit, page, view, calendar and brand commands.
#include "workspace/mw_WindowController.h"

#include <algorithm>

#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteKeys.h"
#include "foundation/CReportError.h"
#include "model/dm_MWModelCalendar.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "workspace/WorkspaceCommands.h"
#include "workspace/mw_WindowServices.h"

namespace {

using Window = mw_WindowController;

// The brand's web site; empty without one configured (the button is greyed out then).
QUrl brandUrl()
{
    const auto& brandWebSite = pf::service<mw_WindowServices::BrandWebSite>();
    const QUrl url(brandWebSite ? brandWebSite() : QString(), QUrl::StrictMode);
    const bool web = url.isValid() && !url.host().isEmpty() &&
                     (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    return web && pf::service<mw_WindowServices::OpenUrl>() ? url : QUrl();
}

void openBrandWebSite()
{
    const QUrl url = brandUrl();
    if (url.isEmpty()) {
        CReportError::ReportError(QStringLiteral("No brand web site"), __FILE__, __LINE__);
        return;
    }
    pf::service<mw_WindowServices::OpenUrl>()(url);
}

void toolWithoutWork(Window&, const QVariant&) {}

// The page's first calendar element of the type (month name, weekday names, day numbers ...) that holds
// text, else the first of the type: the style is shown on a day, not on an empty cell before the first.
std::shared_ptr<mw_Site> calendarElement(Window& window, const char* type)
{
    const std::shared_ptr<mw_Panel> panel = window.currentPanel();
    if (!panel)
        return nullptr;
    std::shared_ptr<mw_Site> first;
    for (const std::shared_ptr<mw_Site>& site : panel->sites()) {
        if (!site->isCalendarElement() || site->calendarElementType() != QLatin1String(type))
            continue;
        if (auto* text = dynamic_cast<mw_SiteBodyText*>(site.get());
            text && !text->text().trimmed().isEmpty())
            return site;
        if (!first)
            first = site;
    }
    return first;
}

// The style editor of the calendar's elements of the type, over the first of them: what it sets goes to
// every element of the type.
void editCalendarStyle(Window& window, const char* type)
{
    const std::shared_ptr<mw_Site> element = calendarElement(window, type);
    if (!element) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    window.selection().sites().setSelectedObjects({element});
    window.tryToPerform(QStringLiteral("editSelectedCalendarElement:"));
}

template <const char* Type> void editStyleOf(Window& window, const QVariant&)
{
    editCalendarStyle(window, Type);
}

template <const char* Type> void validateStyleOf(Window& window, pf::ActionState& state)
{
    state.enabled = calendarElement(window, Type) != nullptr;
}

QString rulersTitle(bool visible)
{
    const char* title = visible ? "Hide Rulers" : "Show Rulers";
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromLatin1(title),
                                   QString::fromLatin1(title));
}

} // namespace

std::span<const WindowCommand> pageViewCommands()
{
    using pf::Need;
    static const WindowCommand rows[] = {
        {"editSelection:", {}, [](Window& w, const QVariant& sender) { w.editSelection(sender); }},
        {"applyCalendarElementAttributes:",
         {},
         [](Window& w, const QVariant& argument) { w.applyCalendarElementAttributes(argument.toMap()); }},
        // Pages.
        // A card's faces are one sheet: a page more would not print and the card would not save.
        {"addBlankPanel:",
         {},
         [](Window& w, const QVariant&) { w.addBlankPanel(); },
         [](Window& w, pf::ActionState& state) {
             state.enabled = w.document() && w.document()->canAddPanels();
         }},
        {"removeBlankPanel:", {}, [](Window& w, const QVariant&) { w.removeBlankPanel(); }},
        // View.
        {"toggleRulers:",
         {},
         [](Window& w, const QVariant&) { w.toggleRulers(); },
         [](Window& w, pf::ActionState& state) { state.title = rulersTitle(w.rulersVisible()); }},
        {"zoomIn:", {}, [](Window& w, const QVariant&) { w.zoomBy(2); }},
        {"zoomOut:", {}, [](Window& w, const QVariant&) { w.zoomBy(0.5); }},
        {"zoomToFit:",
         {},
         [](Window& w, const QVariant&) { w.setZoomToFit(true); },
         [](Window& w, pf::ActionState& state) {
             state.checkable = true;
             state.checked = w.zoomToFit();
         }},
        // Tools the toolbar offers that have no work of their own.
        {"selectionTool:", {}, toolWithoutWork},
        {"zoomTool:", {}, toolWithoutWork},
        {"cropTool:", {}, toolWithoutWork},
        // Calendar date.
        {"changeCalendarDate:", Need::Calendar,
         [](Window& w, const QVariant&) { w.pickCalendarDate(&Window::calendarDatePickerDidEnd); }},
        // Calendar styles: each kind of element of the calendar takes its style at once.
        {"editCalendarMonthStyle:", Need::Calendar, editStyleOf<dm_MWModelCalendar::kElementMonthHeadingCell>,
         validateStyleOf<dm_MWModelCalendar::kElementMonthHeadingCell>},
        {"editCalendarYearStyle:", Need::Calendar, editStyleOf<dm_MWModelCalendar::kElementYearHeadingCell>,
         validateStyleOf<dm_MWModelCalendar::kElementYearHeadingCell>},
        {"editCalendarWeekdayStyle:", Need::Calendar,
         editStyleOf<dm_MWModelCalendar::kElementWeekdayHeadingCell>,
         validateStyleOf<dm_MWModelCalendar::kElementWeekdayHeadingCell>},
        {"editCalendarDayStyle:", Need::Calendar, editStyleOf<dm_MWModelCalendar::kElementDayNumberCell>,
         validateStyleOf<dm_MWModelCalendar::kElementDayNumberCell>},
        // The mini-months' style editor, for a page that shows mini-months.
        {"editCalendarMiniMonthStyle:", Need::Calendar,
         [](Window& w, const QVariant&) { w.tryToPerform(QStringLiteral("editMinimonthStyleSuite:")); },
         validateStyleOf<dm_MWModelCalendar::kElementMiniMonthCell>},
        {"changeCalendarDateForNewUntitled:",
         {},
         [](Window& w, const QVariant&) {
             w.pickCalendarDate(&Window::changeDateForNewUntitledDatePickerDidEnd);
         }},
        {"onMRBLogo:",
         {},
         [](Window&, const QVariant&) { openBrandWebSite(); },
         [](Window&, pf::ActionState& state) { state.enabled = !brandUrl().isEmpty(); }},
    };
    return rows;
}
