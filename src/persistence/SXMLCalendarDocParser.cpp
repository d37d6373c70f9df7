/*
 * Reads a calendar through the sign reader's Parse, over a panel parser and a site parser made in
 * the constructor.
 */
#include "persistence/SXMLCalendarDocParser.h"

#include "model/dm_MWModelCalendar.h"
#include "persistence/SXMLPanelParser.h"
#include "persistence/SXMLSiteParser.h"
#include "persistence/xml_Key.h"

SXMLCalendarDocParser::SXMLCalendarDocParser(xml_Document* document)
    : SXMLSignDocParser(document, new SXMLPanelParser(document, new SXMLSiteParser(document)))
{}

SXMLCalendarDocParser::~SXMLCalendarDocParser() = default;

void SXMLCalendarDocParser::Parse(dm_MWModelCalendar& model)
{
    // Qualified so that this overload does not call itself.
    SXMLSignDocParser::Parse(model);
}
