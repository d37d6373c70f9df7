/*
 * Reads a sign document: header, the fields its version adds, printing flags, then the faces.
 * Parse gives the project its overlay, guide settings and panel count before ParsePanels reads the
 * pages. Calendar and label readers build on this class, the latter through the constructor that
 * takes a panel reader.
 */
#include "persistence/legacy/SSignDocParser.h"

#include <bit>
#include <cmath>

#include <QCoreApplication>

#include "foundation/cf_Failure.h"
#include "model/dm_MWModelSign.h"
#include "persistence/ds_ImportNotes.h"
#include "persistence/legacy/SSiteParser.h"
#include "persistence/legacy/ds_Stream.h"

namespace {

constexpr float kCentimetresPerInch = 2.54f;
constexpr RGBColor kWhite{65535, 65535, 65535};

// Document versions and what follows their header.
constexpr uint8_t kOverlayInDigitsVersion = 4;
constexpr uint8_t kPanelCountVersion = 5;

float ReadFloat(ds_InStream& stream)
{
    // The four bytes are read as an integer and then reinterpreted bit by bit, not converted as a
    // number.
    uint32_t bits = 0;
    stream.ReadInt(bits);
    return std::bit_cast<float>(bits);
}

// A diameter the document leaves 0 takes the default; damage (not a finite positive size) does too.
float Diameter(float stored, float fallback)
{
    return std::isfinite(stored) && stored > 0.0f ? stored : fallback;
}

} // namespace

SSignDocParser::SSignDocParser(ds_InStream& stream)
    : SSignDocParser(stream, new SPanelParser(stream, new SSiteParser(stream)))
{}

SSignDocParser::SSignDocParser(ds_InStream& stream, SPanelParser* panelParser)
    : SDocParser(stream, panelParser)
{}

float SSignDocParser::FromInches(float value)
{
    return dm_MWModel::GetDocUnits() == kUnitsMetric ? value * kCentimetresPerInch : value;
}

void SSignDocParser::Parse(dm_MWModelSign& model)
{
    CF_GUARDED_VOID([&] {
        SignDocumentFormat header;
        mStream >> header;
        // These values stand when the version stores no such field: one panel, and diameters of 0
        // that turn into the defaults.
        uint16_t overlay = 0;
        uint16_t panelCount = 1;
        uint16_t guideColor = 0;
        float outer = 0.0f;
        float inner = 0.0f;
        const uint8_t version = header.documentVersion;
        // Version 4 stores the overlay as decimal digits, version 5 as an integer followed by the
        // panel count, and later versions add guide color and diameters. The reads must keep this
        // order.
        if (version == kOverlayInDigitsVersion) {
            mStream.ReadDecimal(overlay);
        } else if (version >= kPanelCountVersion) {
            mStream.ReadInt(overlay);
            mStream.ReadInt(panelCount);
            if (version > kPanelCountVersion) {
                mStream.ReadInt(guideColor);
                outer = ReadFloat(mStream);
                inner = ReadFloat(mStream);
            }
        }
        model.SetOverlay(uint8_t(overlay));
        model.SetGuideColor(guideColor != 0 ? kWhite : RGBColor{});
        model.SetGuideDiameterOuter(FromInches(Diameter(outer, kDefaultOuterDiameter)));
        model.SetGuideDiameterInner(FromInches(Diameter(inner, kDefaultInnerDiameter)));
        // Has to run before the remaining bytes are measured, since it may take a record from the
        // stream.
        const uint16_t printingFlags = ReadPrintingFlags(header, model);
        // Every face takes bytes of its own: a count the rest of the document cannot hold is damage.
        const std::size_t room = std::max<std::size_t>(1, mStream.Remaining() / kSmallestFace);
        if (panelCount == 0 || panelCount > room) {
            ds_ImportNotes::Note(QCoreApplication::translate(
                ds_ImportNotes::kContext,
                "The document's page count is damaged; the pages found were read."));
            panelCount = uint16_t(std::clamp<std::size_t>(panelCount, 1, room));
        }
        // ParsePanels loops over the project's own count, so this must come first.
        model.SetPanelCount(panelCount);
        ParsePanels(model, printingFlags);
        SDocParser::Parse(model);
    });
}
