#pragma once

#include <cstdint>
#include <memory>

#include "foundation/HORef.h"
#include "persistence/legacy/SPanelParser.h"

class dm_MWModel;
class ds_InStream;
class SPanel;
struct DocumentRgbFormat;
struct V3DocumentHeader;

// The base of the legacy document readers: the walk over a document's faces, one per panel of the
// project. Reads strictly in sequence from the stream, which has no index.
class SDocParser
{
public:
    // The panel code readers give the panels they make.
    static constexpr int16_t kReadPanelCode = 32;

    // Takes the panel reader over.
    SDocParser(ds_InStream& stream, SPanelParser* panelParser);
    SDocParser(const SDocParser&) = delete;
    SDocParser& operator=(const SDocParser&) = delete;
    virtual ~SDocParser();

    virtual void Parse(dm_MWModel&) {}
    // The next face: a panel, or none for an empty face.
    virtual HORef<SPanel> ParsePanel(dm_MWModel& model, uint16_t printingFlags);
    virtual void ParsePanels(dm_MWModel& model, uint16_t printingFlags);

protected:
    // Reads the printing-flags record when the header announces one, and forms the panels' printing
    // flags from the project's defaults, the header and that record.
    uint16_t ReadPrintingFlags(const V3DocumentHeader& header, const dm_MWModel& model);
    // The smallest face: its presence byte and a layout record.
    static constexpr std::size_t kSmallestFace = 9;

    ds_InStream& mStream;
    std::unique_ptr<SPanelParser> mPanelParser;
};
