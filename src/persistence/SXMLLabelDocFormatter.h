#pragma once

#include "persistence/SXMLSignDocFormatter.h"

class dm_MWModelLabel;

// Writes label sheets: the sign form with label panels.
class SXMLLabelDocFormatter : public SXMLSignDocFormatter
{
public:
    SXMLLabelDocFormatter(xml_Document* document, const char* documentName);
    ~SXMLLabelDocFormatter() override;

    using SXMLSignDocFormatter::Format;
    virtual void Format(const dm_MWModelLabel& model);
};
