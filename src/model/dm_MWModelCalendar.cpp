#include "model/dm_MWModelCalendar.h"

#include "persistence/SXMLCalendarDocParser.h"
#include "persistence/SXMLCalendarDocFormatter.h"

void dm_MWModelCalendar::Parse(xml_Document* document, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    SXMLCalendarDocParser parser(document);
    parser.Parse(*this);
}

void dm_MWModelCalendar::Format(xml_Document* document, const char* documentName, uint8_t)
{
    SXMLCalendarDocFormatter formatter(document, documentName);
    formatter.Format(*this);
}
