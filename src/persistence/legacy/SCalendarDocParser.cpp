/*
 * Turns a calendar saved as a sign document into individually tagged cells. Parse lets the sign
 * reader fill the project, has DecodeCalendarType look for a marker text on the page, and passes
 * the type to ExpandCalendarModule, which picks the monthly or yearly expansion. Both expansions
 * copy the panel's site list, check it, clear the panel through RemoveCalendarModule and then
 * append new cells placed from the old sites. Checks come before the clearing, so a module that
 * fails them stays on the page.
 */
#include "persistence/legacy/SCalendarDocParser.h"

#include <cmath>
#include <vector>

#include <QLocale>

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/dm_MWModelCalendar.h"
#include "model/mw_SiteFactory.h"
#include "persistence/legacy/SCalendarCells.h"

namespace {

constexpr std::size_t kMonthModuleSites = 8;
constexpr std::size_t kYearModuleSites = 75;
constexpr int kWeekdays = 7;
constexpr int kDayCells = 42;
constexpr char kYearHeadingFormat[] = "yy";

// Copies the list because the expansions go on reading these sites after RemoveCalendarModule has
// cleared the panel's own list.
std::vector<HORef<SSite>> ModuleSites(SPanel& panel)
{
    return {panel.GetSiteList().begin(), panel.GetSiteList().end()};
}

bool IsBodyText(const HORef<SSite>& site)
{
    return dynamic_cast<const SSiteBodyText*>(site.get()) != nullptr;
}

// A coordinate computed in single precision, truncated toward zero.
int16_t Coordinate(float value)
{
    // Clamping before the cast keeps the value within int16_t, where an out-of-range float
    // conversion would be undefined: 40000.0 gives 32767, and -3.7 gives -3.
    return int16_t(std::clamp(std::trunc(value), -32768.0f, 32767.0f));
}

} // namespace

void SCalendarDocParser::Parse(dm_MWModelCalendar& model)
{
    CF_GUARDED_VOID([&] {
        SSignDocParser::Parse(model);
        const int type = DecodeCalendarType(model);
        // Without a marker the parse stops here, before a calendar type is set or a site is
        // touched.
        CF_FAIL_IF(type == kNoCalendar);
        SCalendarCells::SetCalendarType(model, type);
        if (!ExpandCalendarModule(model, type))
            CReportError::ReportError(__FILE__, __LINE__);
        // Runs even when the expansion returned false, since that case is reported and not raised.
        SCalendarCells::ApplyDate(model);
    });
}

int SCalendarDocParser::DecodeCalendarType(dm_MWModelCalendar& model)
{
    return CF_GUARDED(int(kNoCalendar), [&] {
        const HORef<SPanel> panel = model.GetPanel();
        CF_FAIL_IF(!panel);
        for (const HORef<SSite>& site : panel->GetSiteList()) {
            if (!IsBodyText(site))
                continue;
            const QString text = site->GetSearchText();
            // The whole text must match, apart from case; the first site in list order that
            // matches either marker decides the type.
            if (text.compare(QLatin1StringView(kMonthlyCalendarID), Qt::CaseInsensitive) == 0)
                return int(kMonthlyCalendar);
            if (text.compare(QLatin1StringView(kYearlyCalendarID), Qt::CaseInsensitive) == 0)
                return int(kYearlyCalendar);
        }
        return int(kNoCalendar);
    });
}

void SCalendarDocParser::RemoveCalendarModule(dm_MWModelCalendar& model)
{
    CF_GUARDED_VOID([&] {
        const HORef<SPanel> panel = model.GetPanel();
        CF_FAIL_IF(!panel);
        panel->GetSiteList().clear();
    });
}

bool SCalendarDocParser::ExpandCalendarModule(dm_MWModelCalendar& model, int calendarType)
{
    return CF_GUARDED(false, [&] {
        switch (calendarType) {
        case kMonthlyCalendar:
            return ExpandMonthlyCalendarModule(model, calendarType);
        case kYearlyCalendar:
            return ExpandYearlyCalendarModule(model, calendarType);
        default:
            CF_FAIL();
        }
    });
}

bool SCalendarDocParser::ExpandMonthlyCalendarModule(dm_MWModelCalendar& model, int calendarType)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(calendarType != kMonthlyCalendar);
        const HORef<SPanel> panel = model.GetPanel();
        CF_FAIL_IF(!panel);
        const std::vector<HORef<SSite>> module = ModuleSites(*panel);
        // The monthly module must have exactly this many sites, because the sites are told apart
        // by position alone.
        CF_FAIL_IF(module.size() != kMonthModuleSites);
        // The samples are checked before the module goes, so a module that cannot be expanded stays.
        for (std::size_t sample : {0, 1, 2, 6})
            CF_FAIL_IF(!IsBodyText(module[sample]));
        RemoveCalendarModule(model);

        const auto pivot = [&](std::size_t index) { return module[index]->GetSiteStruct().placement.pivot; };
        // The grid step is measured between sample sites: 3 and 4 give the column width, 3 and 5
        // the row height. With x at 100 and 180, dx is 80.
        const float dx = float(pivot(4).x) - float(pivot(3).x);
        const float dy = float(pivot(5).y) - float(pivot(3).y);
        const auto append = [&](std::size_t sample, const char* type, int index, std::optional<APoint> at,
                                bool hidden) {
            // A clone gives every cell a site of its own to move, hide and tag; without a position
            // it keeps the sample's pivot.
            HORef<SSite> cell = module[sample]->Clone();
            if (at)
                cell->SetPivot(*at);
            if (hidden)
                cell->SetHidden(true);
            SCalendarCells::Tag(*cell, type, index);
            panel->PutSiteAtEnd(cell, nullptr);
        };
        append(0, SCalendarCells::kElementMonthHeadingCell, 0, std::nullopt, false);
        append(1, SCalendarCells::kElementYearHeadingCell, 0, std::nullopt, false);
        for (int i = 0; i < kWeekdays; ++i)
            append(2, SCalendarCells::kElementWeekdayHeadingCell, i,
                   APoint{Coordinate(float(pivot(2).x) + float(i) * dx), pivot(2).y}, false);
        // Fills six rows of seven, left to right. Cell 16 has 16 % 7 = 2 and 16 / 7 = 2, so it
        // lies two columns right of and two rows below sample 6. The cells start hidden.
        for (int i = 0; i < kDayCells; ++i)
            append(6, SCalendarCells::kElementDayNumberCell, i,
                   APoint{Coordinate(float(pivot(6).x) + float(i % kWeekdays) * dx),
                          Coordinate(float(pivot(6).y) + float(i / kWeekdays) * dy)},
                   true);
        return true;
    });
}

bool SCalendarDocParser::ExpandYearlyCalendarModule(dm_MWModelCalendar& model, int calendarType)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(calendarType != kYearlyCalendar);
        const HORef<SPanel> panel = model.GetPanel();
        CF_FAIL_IF(!panel);
        const std::vector<HORef<SSite>> module = ModuleSites(*panel);
        // The highest position read below is 74, so 75 sites are the minimum; more are accepted,
        // unlike in the monthly module.
        CF_FAIL_IF(module.size() < kYearModuleSites);
        // Made before the module is removed, so a failure to construct it leaves the page as it
        // was.
        const HORef<SSite> miniMonth = mw_SiteFactory::ConstructBodyTextSite();
        CF_FAIL_IF(!IsBodyText(miniMonth));
        RemoveCalendarModule(model);

        SCalendarCells::Tag(*miniMonth, SCalendarCells::kElementMiniMonthCell, 0);
        const QLocale locale;
        for (int month = 0; month < 12; ++month) {
            HORef<SSite> cell = miniMonth->Clone();
            // The table's largest entry is 67, within the size checked above. March (month 2)
            // takes the placement of site 7.
            cell->SetPlacement(
                module[std::size_t(kOrderedMiniMonthIndexes[std::size_t(month)])]->GetSiteStruct().placement);
            SCalendarCells::Tag(*cell, SCalendarCells::kElementMiniMonthCell, month);
            // QLocale counts months from 1, the loop from 0.
            SCalendarCells::SetText(*cell, locale.standaloneMonthName(month + 1, QLocale::LongFormat));
            panel->PutSiteAtEnd(cell, nullptr);
        }
        // The two year headings are the old sites themselves, not clones, put back after the
        // twelve months: site 74 gets index 0 and site 73 index 1.
        for (const auto& [sample, index] : {std::pair{74, 0}, std::pair{73, 1}}) {
            const HORef<SSite>& heading = module[std::size_t(sample)];
            SCalendarCells::Tag(*heading, SCalendarCells::kElementYearHeadingCell, index);
            heading->SetExPropertyWithOptions(
                QString::fromLatin1(SCalendarCells::kElementYearHeadingFormatKey),
                QString::fromLatin1(kYearHeadingFormat), mw_ExPropertyContainer::kSavedInDocument);
            panel->PutSiteAtEnd(heading, nullptr);
        }
        return true;
    });
}
