/*
 * Uses the same reader chain as the photo cards, but hands ParseCardProject the postcard tag and
 * true as its last argument.
 */
#include "persistence/SXMLPostcardDocParser.h"

#include "model/dm_MWModelPostcard.h"
#include "persistence/SXMLLabelPanelParser.h"
#include "persistence/SXMLSiteParser.h"
#include "persistence/xml_Key.h"

SXMLPostcardDocParser::SXMLPostcardDocParser(xml_Document* document)
    : SXMLDocParser(document, new SXMLLabelPanelParser(document, new SXMLSiteParser(document)))
{}

SXMLPostcardDocParser::~SXMLPostcardDocParser() = default;

void SXMLPostcardDocParser::Parse(dm_MWModelPostcard& model)
{
    ParseCardProject(xml_Key::kPostCardTag, model, true);
}
