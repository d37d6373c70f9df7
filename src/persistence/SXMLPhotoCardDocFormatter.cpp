/*
 * Sets up a label panel formatter around a site formatter, both on the same document, and leaves
 * the writing to the base class's FormatCardProject under the photo card tag.
 */
#include "persistence/SXMLPhotoCardDocFormatter.h"

#include "model/dm_MWModelPhotoCard.h"
#include "persistence/SXMLLabelPanelFormatter.h"
#include "persistence/SXMLSiteFormatter.h"
#include "persistence/xml_Key.h"

SXMLPhotoCardDocFormatter::SXMLPhotoCardDocFormatter(xml_Document* document, const char* documentName)
    : SXMLDocFormatter(document,
                       new SXMLLabelPanelFormatter(document, new SXMLSiteFormatter(document), documentName))
{}

SXMLPhotoCardDocFormatter::~SXMLPhotoCardDocFormatter() = default;

void SXMLPhotoCardDocFormatter::Format(const dm_MWModelPhotoCard& model)
{
    FormatCardProject(xml_Key::kPhotoCardTag, model);
}
