#include "model/dm_MWModelPostcard.h"

#include "persistence/SXMLPostcardDocParser.h"
#include "persistence/SXMLPostcardDocFormatter.h"

void dm_MWModelPostcard::Parse(xml_Document* document, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    SXMLPostcardDocParser parser(document);
    parser.Parse(*this);
}

void dm_MWModelPostcard::Format(xml_Document* document, const char* documentName, uint8_t)
{
    SXMLPostcardDocFormatter formatter(document, documentName);
    formatter.Format(*this);
}
