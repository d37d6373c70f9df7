/*
 * Uses the same label panel and site formatters as the photo cards and the same FormatCardProject
 * of the base class; only the element tag and the model type differ.
 */
#include "persistence/SXMLPostcardDocFormatter.h"

#include "model/dm_MWModelPostcard.h"
#include "persistence/SXMLLabelPanelFormatter.h"
#include "persistence/SXMLSiteFormatter.h"
#include "persistence/xml_Key.h"

SXMLPostcardDocFormatter::SXMLPostcardDocFormatter(xml_Document* document, const char* documentName)
    : SXMLDocFormatter(document,
                       new SXMLLabelPanelFormatter(document, new SXMLSiteFormatter(document), documentName))
{}

SXMLPostcardDocFormatter::~SXMLPostcardDocFormatter() = default;

void SXMLPostcardDocFormatter::Format(const dm_MWModelPostcard& model)
{
    FormatCardProject(xml_Key::kPostCardTag, model);
}
