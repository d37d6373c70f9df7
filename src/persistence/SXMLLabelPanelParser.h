#pragma once

#include "model/LabelSpecFormat.h"
#include "persistence/SXMLPanelParser.h"

// The panel reader of label-like projects: the label-sheet record comes first.
class SXMLLabelPanelParser : public SXMLPanelParser
{
public:
    using SXMLPanelParser::SXMLPanelParser;
    ~SXMLLabelPanelParser() override;

    HORef<SPanel> Parse(uint16_t panelCode, uint16_t printingFlags, const char* layoutName) override;
    // Reads "LabelSpec" at the walk position into the record and moves on.
    void ParseLabelSpec(LabelSpecFormat& spec);
};
