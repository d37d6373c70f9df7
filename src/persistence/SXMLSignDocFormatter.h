#pragma once

#include "persistence/SXMLDocFormatter.h"

class dm_MWModelSign;

// Writes sign-like projects (and the projects that share their form) as a "SignDocument" element.
class SXMLSignDocFormatter : public SXMLDocFormatter
{
public:
    SXMLSignDocFormatter(xml_Document* document, const char* documentName);
    // Takes over the panel writer.
    SXMLSignDocFormatter(xml_Document* document, SXMLPanelFormatter* panelFormatter);
    ~SXMLSignDocFormatter() override;

    using SXMLDocFormatter::Format;
    virtual void Format(const dm_MWModelSign& model);

    // A length of the model's units in inches.
    [[nodiscard]] static float ToInches(float value);
};
