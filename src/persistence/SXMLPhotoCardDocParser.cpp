/*
 * Chains a site reader into a label panel reader for the base class, whose ParseCardProject does
 * the reading; the last argument is false here, unlike for postcards.
 */
#include "persistence/SXMLPhotoCardDocParser.h"

#include "model/dm_MWModelPhotoCard.h"
#include "persistence/SXMLLabelPanelParser.h"
#include "persistence/SXMLSiteParser.h"
#include "persistence/xml_Key.h"

SXMLPhotoCardDocParser::SXMLPhotoCardDocParser(xml_Document* document)
    : SXMLDocParser(document, new SXMLLabelPanelParser(document, new SXMLSiteParser(document)))
{}

SXMLPhotoCardDocParser::~SXMLPhotoCardDocParser() = default;

void SXMLPhotoCardDocParser::Parse(dm_MWModelPhotoCard& model)
{
    ParseCardProject(xml_Key::kPhotoCardTag, model, false);
}
