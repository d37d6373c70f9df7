/*
 * Declares a sign reader with a Parse overload for calendars; the using line keeps the inherited
 * overloads callable.
 */
#pragma once

#include "persistence/SXMLSignDocParser.h"

class dm_MWModelCalendar;

// Reads calendars: the sign form.
class SXMLCalendarDocParser : public SXMLSignDocParser
{
public:
    explicit SXMLCalendarDocParser(xml_Document* document);
    ~SXMLCalendarDocParser() override;

    using SXMLSignDocParser::Parse;
    virtual void Parse(dm_MWModelCalendar& model);
};
