/*
 * Writes label sheets through the sign writer, giving it a panel writer that puts the label-sheet
 * record before each panel's fields; nothing else differs from a sign here.
 */
#include "persistence/SXMLLabelDocFormatter.h"

#include "model/dm_MWModelLabel.h"
#include "persistence/SXMLLabelPanelFormatter.h"
#include "persistence/SXMLSiteFormatter.h"
#include "persistence/xml_Key.h"

SXMLLabelDocFormatter::SXMLLabelDocFormatter(xml_Document* document, const char* documentName)
    : SXMLSignDocFormatter(
          document, new SXMLLabelPanelFormatter(document, new SXMLSiteFormatter(document), documentName))
{}

SXMLLabelDocFormatter::~SXMLLabelDocFormatter() = default;

void SXMLLabelDocFormatter::Format(const dm_MWModelLabel& model)
{
    SXMLSignDocFormatter::Format(model);
}
