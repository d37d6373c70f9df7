/*
 * Writes a sign project: Format opens the project element, adds the fields particular to signs and
 * finishes with the base class's Format. Guide diameters go into the file in inches, whatever
 * units the document uses.
 */
#include "persistence/SXMLSignDocFormatter.h"

#include "foundation/cf_Failure.h"
#include "model/dm_MWModelSign.h"
#include "persistence/SXMLPanelFormatter.h"
#include "persistence/SXMLSiteFormatter.h"
#include "persistence/xml_Key.h"

namespace {

constexpr float kCentimetresPerInch = 2.54f;

} // namespace

SXMLSignDocFormatter::SXMLSignDocFormatter(xml_Document* document, const char* documentName)
    : SXMLSignDocFormatter(document,
                           new SXMLPanelFormatter(document, new SXMLSiteFormatter(document), documentName))
{}

SXMLSignDocFormatter::SXMLSignDocFormatter(xml_Document* document, SXMLPanelFormatter* panelFormatter)
    : SXMLDocFormatter(document, panelFormatter)
{}

SXMLSignDocFormatter::~SXMLSignDocFormatter() = default;

float SXMLSignDocFormatter::ToInches(float value)
{
    // Metric values are taken as centimetres, so 5.08 becomes 2; in other units the value is
    // already in inches and passes unchanged.
    return dm_MWModel::GetDocUnits() == kUnitsMetric ? value / kCentimetresPerInch : value;
}

void SXMLSignDocFormatter::Format(const dm_MWModelSign& model)
{
    CF_GUARDED_VOID([&] {
        const xml_Node project = BeginProject(xml_Key::kSignDocumentTag, model);
        CF_FAIL_IF(project.isEmpty());
        AddIntNode(xml_Key::kFaceVersionTag, kFaceVersion, project);
        AddIntNode(xml_Key::kFaceCountTag, int(model.GetPanelCount()), project);
        PutLayoutFields(model, project);
        AddIntNode(xml_Key::kHasOverlayTag, model.GetOverlay(), project);
        // Only a flag is written, not the colour: 0 when the guide colour equals a default
        // RGBColor, else 1.
        AddIntNode(xml_Key::kGuideColorTag, model.GetGuideColor() == RGBColor{} ? 0 : 1, project);
        AddFloatNode(xml_Key::kGuideOuterDiameterTag, ToInches(model.GetGuideDiameterOuter()), project);
        AddFloatNode(xml_Key::kGuideInnerDiameterTag, ToInches(model.GetGuideDiameterInner()), project);
        // The qualified name picks the base class's Format, so this does not call itself again.
        SXMLDocFormatter::Format(model);
    });
}
