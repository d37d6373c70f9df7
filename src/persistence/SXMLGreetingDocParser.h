#pragma once

#include "persistence/SXMLDocParser.h"

class dm_MWModelGreeting;

// Reads greeting cards from a "GreetingCard" element.
class SXMLGreetingDocParser : public SXMLDocParser
{
public:
    explicit SXMLGreetingDocParser(xml_Document* document);
    ~SXMLGreetingDocParser() override;

    using SXMLDocParser::Parse;
    virtual void Parse(dm_MWModelGreeting& model);
    // The card type named by the element's text.
    [[nodiscard]] int GetCardType(const xml_Node& node) const;
};
