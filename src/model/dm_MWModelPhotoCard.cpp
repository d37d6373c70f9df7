#include "model/dm_MWModelPhotoCard.h"

#include "persistence/SXMLPhotoCardDocParser.h"
#include "persistence/SXMLPhotoCardDocFormatter.h"

void dm_MWModelPhotoCard::Parse(xml_Document* document, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    SXMLPhotoCardDocParser parser(document);
    parser.Parse(*this);
}

void dm_MWModelPhotoCard::Format(xml_Document* document, const char* documentName, uint8_t)
{
    SXMLPhotoCardDocFormatter formatter(document, documentName);
    formatter.Format(*this);
}
