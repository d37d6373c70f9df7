/*
 * Reads photo cards from XML through dm_NativeForm or from a stream through dm_LegacyForm, and
 * writes them as XML only. Both readers store the resource path before the form starts filling the
 * model.
 */
#include "model/dm_MWModelPhotoCard.h"

#include "model/dm_LegacyForm.h"
#include "model/dm_NativeForm.h"

void dm_MWModelPhotoCard::Parse(xml_Document* document, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_NativeForm<dm_MWModelPhotoCard>::Parse(document, *this);
}

void dm_MWModelPhotoCard::Format(xml_Document* document, const char* documentName, uint8_t) const
{
    dm_NativeForm<dm_MWModelPhotoCard>::Format(document, documentName, *this);
}

void dm_MWModelPhotoCard::Parse(ds_InStream& stream, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_LegacyForm<dm_MWModelPhotoCard>::Parse(stream, *this);
}
