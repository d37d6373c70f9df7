/*
 * Reads label documents through the sign reader with label-aware panel and site readers, and sends
 * label projects to an overload that also sets their label count.
 */
#include "persistence/legacy/SLabelDocParser.h"

#include "model/SPanel.h"
#include "model/dm_MWModelLabel.h"
#include "persistence/legacy/SSiteParser.h"

SLabelDocParser::SLabelDocParser(ds_InStream& stream)
    : SSignDocParser(stream, new SLabelPanelParser(stream, new SLabelSiteParser(stream)))
{}

HORef<SPanel> SLabelDocParser::ParsePanel(dm_MWModel& model, uint16_t printingFlags)
{
    if (auto* label = dynamic_cast<dm_MWModelLabel*>(&model))
        return ParsePanel(*label, printingFlags);
    return SSignDocParser::ParsePanel(model, printingFlags);
}

HORef<SPanel> SLabelDocParser::ParsePanel(dm_MWModelLabel& model, uint16_t printingFlags)
{
    // The qualified call bypasses the override above, which would lead straight back here.
    HORef<SPanel> panel = SSignDocParser::ParsePanel(static_cast<dm_MWModel&>(model), printingFlags);
    if (panel)
        model.SetLabelCount(panel->CalcMessageRecords());
    return panel;
}
