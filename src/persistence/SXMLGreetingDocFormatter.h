#pragma once

#include "persistence/SXMLDocFormatter.h"

class dm_MWModelGreeting;

// Writes greeting cards as a "GreetingCard" element.
class SXMLGreetingDocFormatter : public SXMLDocFormatter
{
public:
    SXMLGreetingDocFormatter(xml_Document* document, const char* documentName);
    ~SXMLGreetingDocFormatter() override;

    using SXMLDocFormatter::Format;
    virtual void Format(const dm_MWModelGreeting& model);
    void PutCardType(int cardType, const xml_Node& node) const;

    // The name of a card type; "Unknown" for a type without one.
    [[nodiscard]] static QString CardTypeName(int cardType);
    // The card type of a name (letter case counts); 0 for any other text.
    [[nodiscard]] static int CardTypeOfName(const QString& name);
};
