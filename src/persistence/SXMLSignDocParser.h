#pragma once

#include "persistence/SXMLDocParser.h"

class dm_MWModelSign;

// Reads sign-like projects (and the projects that share their form) from a "SignDocument" element.
class SXMLSignDocParser : public SXMLDocParser
{
public:
    explicit SXMLSignDocParser(xml_Document* document);
    // Takes over the panel reader.
    SXMLSignDocParser(xml_Document* document, SXMLPanelParser* panelParser);
    ~SXMLSignDocParser() override;

    using SXMLDocParser::Parse;
    virtual void Parse(dm_MWModelSign& model);

    // A length in inches in the model's units.
    [[nodiscard]] static float FromInches(float value);
};
