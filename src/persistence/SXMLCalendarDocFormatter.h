/*
 * Declares a sign writer with a Format overload for calendars, beside which the using line keeps
 * the inherited overloads visible.
 */
#pragma once

#include "persistence/SXMLSignDocFormatter.h"

class dm_MWModelCalendar;

// Writes calendars: the sign form.
class SXMLCalendarDocFormatter : public SXMLSignDocFormatter
{
public:
    SXMLCalendarDocFormatter(xml_Document* document, const char* documentName);
    ~SXMLCalendarDocFormatter() override;

    using SXMLSignDocFormatter::Format;
    virtual void Format(const dm_MWModelCalendar& model);
};
