#pragma once

#include <array>
#include <cstdint>

#include "persistence/legacy/SSignDocParser.h"

class dm_MWModelCalendar;

// Reads a legacy calendar as a sign document, then replaces the calendar module of its page (a few
// sample text sites that stand for the grid) by one site per calendar element, tagged with its type and
// index, and lets the project fill them for its date.
class SCalendarDocParser : public SSignDocParser
{
public:
    enum CalendarType
    {
        kNoCalendar = 0,
        kYearlyCalendar = 1,
        kMonthlyCalendar = 2,
    };

    static constexpr char kMonthlyCalendarID[] = "!#%&$*Aa";
    static constexpr char kYearlyCalendarID[] = "YEAR!#%&$*Aa";
    // The module site whose placement the mini month of each month (0 = January) takes.
    static constexpr std::array<int, 12> kOrderedMiniMonthIndexes = {1,  13, 7,  19, 31, 25,
                                                                     37, 49, 43, 55, 67, 61};

    explicit SCalendarDocParser(ds_InStream& stream) : SSignDocParser(stream) {}
    using SSignDocParser::Parse;
    virtual void Parse(dm_MWModelCalendar& model);

    // The kind of calendar the marker text of the current page names; kNoCalendar when none does.
    int DecodeCalendarType(dm_MWModelCalendar& model);
    void RemoveCalendarModule(dm_MWModelCalendar& model);
    bool ExpandCalendarModule(dm_MWModelCalendar& model, int calendarType);
    bool ExpandMonthlyCalendarModule(dm_MWModelCalendar& model, int calendarType);
    bool ExpandYearlyCalendarModule(dm_MWModelCalendar& model, int calendarType);
};
