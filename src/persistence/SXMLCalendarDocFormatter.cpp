/*
 * Writes a calendar with the sign writer's steps alone, over a panel writer and a site writer made
 * in the constructor.
 */
#include "persistence/SXMLCalendarDocFormatter.h"

#include "model/dm_MWModelCalendar.h"
#include "persistence/SXMLPanelFormatter.h"
#include "persistence/SXMLSiteFormatter.h"
#include "persistence/xml_Key.h"

SXMLCalendarDocFormatter::SXMLCalendarDocFormatter(xml_Document* document, const char* documentName)
    : SXMLSignDocFormatter(document,
                           new SXMLPanelFormatter(document, new SXMLSiteFormatter(document), documentName))
{}

SXMLCalendarDocFormatter::~SXMLCalendarDocFormatter() = default;

void SXMLCalendarDocFormatter::Format(const dm_MWModelCalendar& model)
{
    // The qualified name matters: a plain call would pick this same overload and recurse without
    // end.
    SXMLSignDocFormatter::Format(model);
}
