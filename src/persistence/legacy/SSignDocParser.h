#pragma once

#include "persistence/legacy/SDocParser.h"

class dm_MWModelSign;

// Reads a legacy sign document (and the project types that share its form): the document record with
// the version's sign fields, then the faces.
class SSignDocParser : public SDocParser
{
public:
    static constexpr float kDefaultOuterDiameter = 4.5f;
    static constexpr float kDefaultInnerDiameter = 1.6f;

    explicit SSignDocParser(ds_InStream& stream);
    using SDocParser::Parse;
    virtual void Parse(dm_MWModelSign& model);

    // Inches in the document's unit: centimetres when the document unit is metric.
    [[nodiscard]] static float FromInches(float value);

protected:
    SSignDocParser(ds_InStream& stream, SPanelParser* panelParser);
};
