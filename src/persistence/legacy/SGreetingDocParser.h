#pragma once

#include "persistence/legacy/SDocParser.h"

class dm_MWModelGreeting;

// Reads a legacy greeting card: the card record, then one face per panel of the card. Cards of the
// fold types up to 3 store their faces at twice the size.
class SGreetingDocParser : public SDocParser
{
public:
    static constexpr int32_t kLastDoubledCardType = 3;

    explicit SGreetingDocParser(ds_InStream& stream);
    using SDocParser::Parse;
    virtual void Parse(dm_MWModelGreeting& model);
};

// Reads a legacy postcard: the document record, then the faces.
class SPostcardDocParser : public SDocParser
{
public:
    explicit SPostcardDocParser(ds_InStream& stream);
    void Parse(dm_MWModel& model) override;
};
