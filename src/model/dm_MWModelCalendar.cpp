#include "model/dm_MWModelCalendar.h"

#include "model/dm_LegacyForm.h"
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

void dm_MWModelCalendar::Parse(ds_InStream& stream, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_LegacyForm<dm_MWModelCalendar>::Parse(stream, *this);
}
