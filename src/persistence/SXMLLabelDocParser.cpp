/*
 * Reads label sheets through the sign reader, giving it a panel reader that takes the label-sheet
 * record before each panel's own fields.
 */
#include "persistence/SXMLLabelDocParser.h"

#include "model/dm_MWModelLabel.h"
#include "persistence/SXMLLabelPanelParser.h"
#include "persistence/SXMLSiteParser.h"
#include "persistence/xml_Key.h"

SXMLLabelDocParser::SXMLLabelDocParser(xml_Document* document)
    : SXMLSignDocParser(document, new SXMLLabelPanelParser(document, new SXMLSiteParser(document)))
{}

SXMLLabelDocParser::~SXMLLabelDocParser() = default;

void SXMLLabelDocParser::Parse(dm_MWModelLabel& model)
{
    SXMLSignDocParser::Parse(model);
}
