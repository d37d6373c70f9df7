/*
 * Routes postcard XML through dm_NativeForm in both directions and stream input through
 * dm_LegacyForm. The resource path is set ahead of either read, so it is already in place while
 * the form works.
 */
#include "model/dm_MWModelPostcard.h"

#include "model/dm_LegacyForm.h"
#include "model/dm_NativeForm.h"

void dm_MWModelPostcard::Parse(xml_Document* document, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_NativeForm<dm_MWModelPostcard>::Parse(document, *this);
}

void dm_MWModelPostcard::Format(xml_Document* document, const char* documentName, uint8_t) const
{
    dm_NativeForm<dm_MWModelPostcard>::Format(document, documentName, *this);
}

void dm_MWModelPostcard::Parse(ds_InStream& stream, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_LegacyForm<dm_MWModelPostcard>::Parse(stream, *this);
}
