/*
 * Reads the faces of a legacy document in stream order and hands them to the project as panels.
 * Derived readers read their own header, get the printing flags from ReadPrintingFlags and then
 * call ParsePanels, which calls ParsePanel per panel of the project. The project must know its
 * panel count by then.
 */
#include "persistence/legacy/SDocParser.h"

#include <QCoreApplication>

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "persistence/ds_ImportNotes.h"
#include "persistence/legacy/ds_Stream.h"

SDocParser::SDocParser(ds_InStream& stream, SPanelParser* panelParser)
    : mStream(stream), mPanelParser(panelParser)
{}

SDocParser::~SDocParser() = default;

uint16_t SDocParser::ReadPrintingFlags(const V3DocumentHeader& header, const dm_MWModel& model)
{
    uint16_t flags = uint16_t(model.GetDefaultPrintingFlags() | header.printingFlagsLow);
    if (header.hasRgbFormat != 0) {
        DocumentRgbFormat rgb;
        mStream >> rgb;
        // The record is consumed whether or not its marker is valid, which keeps the stream in
        // step. Its flags form the high byte: 0x01 adds 0x0100.
        if (rgb.marker == DocumentRgbFormat::kValidMarker)
            flags |= uint16_t(rgb.printingFlagsHigh << 8);
    }
    return flags;
}

HORef<SPanel> SDocParser::ParsePanel(dm_MWModel&, uint16_t printingFlags)
{
    return CF_GUARDED(HORef<SPanel>(), [&] {
        CF_FAIL_IF(!mPanelParser);
        V1FaceFormat face;
        mStream >> face;
        // An empty face still stores a layout record, which has to be read past to reach the next
        // face.
        if (face.facePresent == 0) {
            V5LayoutFormat ignored;
            mStream >> ignored;
            return HORef<SPanel>();
        }
        MWName name;
        name.read(mStream);
        return mPanelParser->Parse(kReadPanelCode, printingFlags, name.Text());
    });
}

void SDocParser::ParsePanels(dm_MWModel& model, uint16_t printingFlags)
{
    CF_GUARDED_VOID([&] {
        model.PresetPanels();
        const uint32_t count = model.GetPanelCount();
        for (uint32_t index = 0; index < count; ++index) {
            if (mStream.AtEnd()) {
                ds_ImportNotes::Note(QCoreApplication::translate(
                    ds_ImportNotes::kContext, "The document ends early: some pages could not be read."));
                break;
            }
            const HORef<SPanel> panel = ParsePanel(model, printingFlags);
            // No panel is set at this index, but the index still advances, so later faces keep
            // their positions.
            if (!panel)
                continue;
            model.SetPanel(panel, index);
            // The project's size comes from the first face.
            if (index == 0) {
                model.SetMultiWidth(panel->GetPanelStruct().layoutWidth);
                model.SetMultiHeight(panel->GetPanelStruct().layoutHeight);
            }
        }
        model.FinalizePanels();
    });
}
