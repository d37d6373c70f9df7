/*
 * Reads the leading fields of a sign document, sets them on the model, then reads the panels and
 * finally runs the base reader on the same model. Fields are taken one after another in stored
 * order, since taking one also moves the reader on to the next. Panels and base reader run only
 * when the guarded field block succeeds.
 */
#include "persistence/SXMLSignDocParser.h"

#include "model/dm_MWModelSign.h"
#include "persistence/SXMLPanelParser.h"
#include "persistence/SXMLReadStatus.h"
#include "persistence/SXMLSiteParser.h"
#include "persistence/xml_Key.h"

namespace {

constexpr float kCentimetresPerInch = 2.54f;
constexpr float kDefaultOuterDiameter = 4.5f;
constexpr float kDefaultInnerDiameter = 1.6f;
constexpr RGBColor kWhite{65535, 65535, 65535};

} // namespace

SXMLSignDocParser::SXMLSignDocParser(xml_Document* document)
    : SXMLSignDocParser(document, new SXMLPanelParser(document, new SXMLSiteParser(document)))
{}

SXMLSignDocParser::SXMLSignDocParser(xml_Document* document, SXMLPanelParser* panelParser)
    : SXMLDocParser(document, panelParser)
{}

SXMLSignDocParser::~SXMLSignDocParser() = default;

float SXMLSignDocParser::FromInches(float value)
{
    return dm_MWModel::GetDocUnits() == kUnitsMetric ? value * kCentimetresPerInch : value;
}

void SXMLSignDocParser::Parse(dm_MWModelSign& model)
{
    const uint16_t defaultFlags = model.GetDefaultPrintingFlags();
    int printFlags = 0;
    const bool fieldsRead = SXML_GUARDED(false, [&] {
        CF_FAIL_IF(EnterProjectElement(xml_Key::kSignDocumentTag).isEmpty());
        Take(xml_Key::kProjectTypeTag);
        TakeInt(xml_Key::kFaceVersionTag);
        const int faceCount = TakeInt(xml_Key::kFaceCountTag);
        printFlags = TakeLayoutFields();
        const int overlay = TakeInt(xml_Key::kHasOverlayTag);
        const int guideColor = TakeInt(xml_Key::kGuideColorTag);
        const double outer = TakeFloat(xml_Key::kGuideOuterDiameterTag);
        const double inner = TakeFloat(xml_Key::kGuideInnerDiameterTag);
        TakePanelCountField();
        model.SetOverlay(uint8_t(overlay));
        model.SetGuideColor(guideColor != 0 ? kWhite : RGBColor{});
        // A stored zero selects the default, which is in inches too: 4.5 becomes 11.43 for a
        // metric model and stays 4.5 otherwise.
        model.SetGuideDiameterOuter(FromInches(outer == 0.0 ? kDefaultOuterDiameter : float(outer)));
        model.SetGuideDiameterInner(FromInches(inner == 0.0 ? kDefaultInnerDiameter : float(inner)));
        // The model's count comes from the face count field, not from the panel count field taken
        // last.
        model.SetPanelCount(uint16_t(faceCount));
        return true;
    });
    // Only the low byte of the stored flags counts: 0x0103 with defaults of 0x0004 gives 0x0007.
    if (fieldsRead && PanelsReadable())
        ParsePanels(model, uint16_t((printFlags & 0xFF) | defaultFlags));
    if (fieldsRead)
        SXMLDocParser::Parse(model);
}
