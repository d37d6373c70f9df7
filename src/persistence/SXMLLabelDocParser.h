#pragma once

#include "persistence/SXMLSignDocParser.h"

class dm_MWModelLabel;

// Reads label sheets: the sign form with label panels.
class SXMLLabelDocParser : public SXMLSignDocParser
{
public:
    explicit SXMLLabelDocParser(xml_Document* document);
    ~SXMLLabelDocParser() override;

    using SXMLSignDocParser::Parse;
    virtual void Parse(dm_MWModelLabel& model);
};
