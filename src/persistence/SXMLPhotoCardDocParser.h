#pragma once

#include "persistence/SXMLDocParser.h"

class dm_MWModelPhotoCard;

// Reads photo cards from a "PhotoCard" element with label panels.
class SXMLPhotoCardDocParser : public SXMLDocParser
{
public:
    explicit SXMLPhotoCardDocParser(xml_Document* document);
    ~SXMLPhotoCardDocParser() override;

    using SXMLDocParser::Parse;
    virtual void Parse(dm_MWModelPhotoCard& model);
};
