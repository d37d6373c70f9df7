/*
 * Reads a greeting card's fields first, then its panels, and last sets the card type and the base
 * fields on the model. The fields are taken in the order they stand, and a failure among them
 * leaves the model without any of these changes.
 */
#include "persistence/SXMLGreetingDocParser.h"

#include "model/dm_MWModelGreeting.h"
#include "persistence/SXMLGreetingDocFormatter.h"
#include "persistence/SXMLPanelParser.h"
#include "persistence/SXMLReadStatus.h"
#include "persistence/SXMLSiteParser.h"
#include "persistence/xml_Key.h"

SXMLGreetingDocParser::SXMLGreetingDocParser(xml_Document* document)
    : SXMLDocParser(document, new SXMLPanelParser(document, new SXMLSiteParser(document)))
{}

SXMLGreetingDocParser::~SXMLGreetingDocParser() = default;

int SXMLGreetingDocParser::GetCardType(const xml_Node& node) const
{
    return SXMLGreetingDocFormatter::CardTypeOfName(GetNamedTextValue(node, xml_Key::kCardTypeTag));
}

void SXMLGreetingDocParser::Parse(dm_MWModelGreeting& model)
{
    const uint16_t defaultFlags = model.GetDefaultPrintingFlags();
    int printFlags = 0;
    int cardType = 0;
    const bool fieldsRead = SXML_GUARDED(false, [&] {
        CF_FAIL_IF(EnterProjectElement(xml_Key::kGreetingDocumenTag).isEmpty());
        Take(xml_Key::kProjectTypeTag);
        cardType = GetCardType(Take(xml_Key::kCardTypeTag));
        // The value is not used, but taking it moves the walk on to the fields after it.
        TakeInt(xml_Key::kCurrentFaceTag);
        TakeInt(xml_Key::kFaceVersionTag);
        printFlags = TakeLayoutFields();
        TakePanelCountField();
        return true;
    });
    // Only the low byte of the stored flags is used, joined with the model's defaults: 0x1203 with
    // defaults of 0x0400 gives 0x0403.
    if (fieldsRead && PanelsReadable())
        ParsePanels(model, uint16_t((printFlags & 0xFF) | defaultFlags));
    if (fieldsRead) {
        model.SetCardType(cardType);
        SXMLDocParser::Parse(model);
    }
}
