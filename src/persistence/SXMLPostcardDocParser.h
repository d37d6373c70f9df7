#pragma once

#include "persistence/SXMLDocParser.h"

class dm_MWModelPostcard;

// Reads postcards from a "PostCard" element with label panels; the panel count follows the document.
class SXMLPostcardDocParser : public SXMLDocParser
{
public:
    explicit SXMLPostcardDocParser(xml_Document* document);
    ~SXMLPostcardDocParser() override;

    using SXMLDocParser::Parse;
    virtual void Parse(dm_MWModelPostcard& model);
};
