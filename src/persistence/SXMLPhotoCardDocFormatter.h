#pragma once

#include "persistence/SXMLDocFormatter.h"

class dm_MWModelPhotoCard;

// Writes photo cards as a "PhotoCard" element with label panels.
class SXMLPhotoCardDocFormatter : public SXMLDocFormatter
{
public:
    SXMLPhotoCardDocFormatter(xml_Document* document, const char* documentName);
    ~SXMLPhotoCardDocFormatter() override;

    using SXMLDocFormatter::Format;
    virtual void Format(const dm_MWModelPhotoCard& model);
};
