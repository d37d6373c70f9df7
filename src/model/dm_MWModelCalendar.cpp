#include "model/dm_MWModelCalendar.h"

#include "model/dm_NativeForm.h"

void dm_MWModelCalendar::Parse(xml_Document* document, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_NativeForm<dm_MWModelCalendar>::Parse(document, *this);
}

void dm_MWModelCalendar::Format(xml_Document* document, const char* documentName, uint8_t)
{
    dm_NativeForm<dm_MWModelCalendar>::Format(document, documentName, *this);
}
