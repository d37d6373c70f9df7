/*
 * Reads and writes a project by handing it to the native or legacy form of dm_MWModelSign; the
 * flag argument is ignored.
 */
#include "model/dm_MWModelSign.h"

#include "model/dm_LegacyForm.h"
#include "model/dm_NativeForm.h"

void dm_MWModelSign::Parse(xml_Document* document, const QString& resourcePath, uint8_t)
{
    // Set before the reader runs, so the path is kept even when no reader is installed.
    SetResourcePath(resourcePath);
    dm_NativeForm<dm_MWModelSign>::Parse(document, *this);
}

void dm_MWModelSign::Format(xml_Document* document, const char* documentName, uint8_t) const
{
    dm_NativeForm<dm_MWModelSign>::Format(document, documentName, *this);
}

void dm_MWModelSign::Parse(ds_InStream& stream, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_LegacyForm<dm_MWModelSign>::Parse(stream, *this);
}
