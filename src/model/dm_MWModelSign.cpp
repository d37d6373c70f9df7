#include "model/dm_MWModelSign.h"

#include "persistence/SXMLSignDocParser.h"
#include "persistence/SXMLSignDocFormatter.h"

void dm_MWModelSign::Parse(xml_Document* document, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    SXMLSignDocParser parser(document);
    parser.Parse(*this);
}

void dm_MWModelSign::Format(xml_Document* document, const char* documentName, uint8_t)
{
    SXMLSignDocFormatter formatter(document, documentName);
    formatter.Format(*this);
}
