#pragma once

#include "persistence/SXMLPanelFormatter.h"

// The panel writer of label-like projects: the panel's label-sheet record comes first.
class SXMLLabelPanelFormatter : public SXMLPanelFormatter
{
public:
    using SXMLPanelFormatter::SXMLPanelFormatter;
    ~SXMLLabelPanelFormatter() override;

    void Format(const SPanel& panel) override;
    void FormatLabelSpec(const SPanel& panel);
};
