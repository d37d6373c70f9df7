#pragma once

#include "persistence/SXMLDocFormatter.h"

class dm_MWModelPostcard;

// Writes postcards as a "PostCard" element with label panels.
class SXMLPostcardDocFormatter : public SXMLDocFormatter
{
public:
    SXMLPostcardDocFormatter(xml_Document* document, const char* documentName);
    ~SXMLPostcardDocFormatter() override;

    using SXMLDocFormatter::Format;
    virtual void Format(const dm_MWModelPostcard& model);
};
