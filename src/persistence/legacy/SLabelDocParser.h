#pragma once

#include "persistence/legacy/SSignDocParser.h"

class dm_MWModelLabel;

// Reads a legacy label sheet (and postcards and photo cards) as a sign document whose faces each carry
// a label record first. A label sheet's label count is set from each face read.
class SLabelDocParser : public SSignDocParser
{
public:
    explicit SLabelDocParser(ds_InStream& stream);

    HORef<SPanel> ParsePanel(dm_MWModel& model, uint16_t printingFlags) override;
    virtual HORef<SPanel> ParsePanel(dm_MWModelLabel& model, uint16_t printingFlags);
};
