/*
 * Turns a site into markup by picking a writer function for its kind, which adds that kind's
 * elements in a fixed order through small shared helpers. Format then puts the result into the
 * document: as one complete site element, or, when the site has saved properties, as markup
 * appended to an element node that receives the properties afterwards. The other public formatting
 * methods append only a kind's elements to the current parent. A document formatter must be set
 * first, as it supplies that parent and does the appending.
 */
#include "persistence/SXMLSiteFormatter.h"

#include <array>

#include "engine/catalogues/colorRegistryCPP.h"
#include "foundation/cf_Base64Codec.h"
#include "foundation/cf_Failure.h"
#include "model/SSite.h"
#include "model/SSiteBodyText.h"
#include "model/SSitePhotoFrame.h"
#include "persistence/SXMLDocFormatter.h"
#include "persistence/xml_Key.h"
#include "persistence/xml_MarkupWriter.h"

namespace {

// Colours a graphic site writes: its colours, then as many monochrome colours.
constexpr int kGraphicColorCount = 17;
constexpr uint16_t kStoredAlignmentBit = 0x4000;
constexpr uint16_t kUnsavedFlag = 0x0010;
// In a record's alignment this value means that none is set, and DiskStatus then adds no alignment
// bit.
constexpr uint8_t kNoAlignment = 255;
// The colour-set number of a graphic's own colours, and the reserved number that names them.
constexpr char kPresetColorSetName[] = "Preset";

// A text of the graphic record as UTF-8; empty without a record.
QByteArray graphicText(const SSite& site, QByteArray (GraphicStruct::*text)() const)
{
    const GraphicStruct* record = site.GraphicRecord();
    return record ? (record->*text)() : QByteArray();
}

// The member pointer lets one function serve several text fields of the record. Without a record
// the text is empty, so the element is still written and the fields after it keep their places.
QByteArray recordText(const SSite& site, const GraphicStruct::TextField GraphicStruct::*field)
{
    const GraphicStruct* record = site.GraphicRecord();
    return record ? GraphicStruct::Text(record->*field) : QByteArray();
}

// Every kind's elements start with these three, in this order. The reader takes them before it
// looks at the kind, so a new kind has to start with them as well.
void putSiteHeader(const SSite& site, xml_MarkupWriter& markup)
{
    const SiteStruct& record = site.GetSiteStruct();
    markup.addInt(xml_Key::kStatusTag, SXMLSiteFormatter::DiskStatus(site));
    SXMLDocFormatter::WritePlacement(record.placement, markup);
    SXMLDocFormatter::WriteCrop(record.crop, markup);
}

// The first `count` colours, then (for more than 23) the monochrome colours after them.
void putColors(int count, const SSite& site, xml_MarkupWriter& markup)
{
    const SiteStruct& record = site.GetSiteStruct();
    // At most three digits and a space each.
    std::array<char, 4 * 2 * SiteStruct::kSurfaceCount> text{};
    char* end = text.data();
    const auto put = [&](uint8_t colour) {
        end = xml_MarkupWriter::PutNumber(end, colour);
        *end++ = ' ';
    };
    // A graphic passes 34 and gets 17 colours followed by 17 monochrome colours. A shape passes
    // kSurfaceCount itself, which is not above the limit, and gets that many colours and no
    // monochrome ones.
    const int colorCount = count > SiteStruct::kSurfaceCount ? count / 2 : count;
    for (int i = 0; i < colorCount; ++i)
        put(record.colors[i]);
    for (int i = 0; i < count - colorCount; ++i)
        put(record.monoColors[i]);
    // The text holds only digits and spaces, so it needs no escaping and can go in as raw markup.
    // The space after the last number does no harm, because the reader skips spaces before it
    // looks for a number.
    markup.addMarkup(xml_Key::kColorsTag, QByteArrayView(text.data(), end));
}

void putColorSet(const SSite& site, xml_MarkupWriter& markup)
{
    // Always written, empty when there is no name: the reader skips it by position.
    const char* name = "";
    // The gradient style decides the name: styles 1 to 3 have fixed names, style 0 has one only
    // when the site shows its own colours, and other values leave it empty.
    switch (site.GradientStyle()) {
    case 0:
        // A graphic's own colours are the preset set. The numbered sets are named by the colour-set
        // catalogue, which the writer does not have: their names stay empty.
        if (site.ShowsOwnColors())
            name = kPresetColorSetName;
        break;
    case 1:
        name = xml_Key::kFillStyleLinearGradient;
        break;
    case 2:
        name = xml_Key::kFillStyleRadialGradient;
        break;
    case 3:
        name = xml_Key::kFillStyleSolidCustomColor;
        break;
    default:
        break;
    }
    markup.addUtf8Text(xml_Key::kColorSetTag, name);
}

void putCustomColor(const SSite& site, xml_MarkupWriter& markup)
{
    // The name is looked up from the third colour of the record, whatever the kind of site. The
    // reader skips this element, so the colour itself comes back from the colour list alone.
    markup.addText(xml_Key::kCustomColorTag,
                   colorRegistryCPP::GetNameOfColorCode(site.GetSiteStruct().colors[2]));
}

void putGraphicNames(const SSite& site, xml_MarkupWriter& markup)
{
    markup.addUtf8Text(xml_Key::kMiscGraphicNameTag, graphicText(site, &GraphicStruct::GraphicName));
    markup.addUtf8Text(xml_Key::kMiscGraphicFileTag, graphicText(site, &GraphicStruct::GraphicFile));
}

void putUserGraphicNodes(const SSite& site, xml_MarkupWriter& markup)
{
    const GraphicStruct* graphic = site.GraphicRecord();
    markup.addInt(xml_Key::kUserGraphicFlagTag, graphic && graphic->userGraphicFlag ? 1 : 0);
    // The checksum is written as a signed number, so 0xFFFFFFFF appears as -1. The reader casts it
    // back to unsigned and gets the same bits.
    markup.addInt(xml_Key::kGraphicCrcTag, graphic ? int32_t(graphic->graphicCrc) : 0);
    markup.addUtf8Text(xml_Key::kSiteUUIDTag, recordText(site, &GraphicStruct::siteUUID));
    markup.addUtf8Text(xml_Key::kOriginalPathTag, recordText(site, &GraphicStruct::originalPath));
}

// The three channels are children of an element with the given name, so open and close have to
// stay paired around them.
void putRGBColor(std::string_view name, const RGBColor& colour, xml_MarkupWriter& markup)
{
    markup.open(name);
    markup.addInt(xml_Key::kRedTag, colour.red);
    markup.addInt(xml_Key::kGreenTag, colour.green);
    markup.addInt(xml_Key::kBlueTag, colour.blue);
    markup.close();
}

// The shape reader takes these elements one after another in this order, and it ends the site when
// one of the three colour elements is not where it expects it. Change the order only together with
// ParseBasicShapeSite.
void putGradientNodes(const SSite& site, xml_MarkupWriter& markup)
{
    markup.addInt(xml_Key::kGradientStyleTag, site.GradientStyle());
    putRGBColor(xml_Key::kGradientStartTag, site.GradientStart(), markup);
    putRGBColor(xml_Key::kGradientEndTag, site.GradientEnd(), markup);
    putRGBColor(xml_Key::kGradientOutlineTag, site.GradientOutline(), markup);
    markup.addInt(xml_Key::kGradientOutlineWidthTag, site.GradientOutlineWidth());
    markup.addInt(xml_Key::kGradientAngleTag, site.GradientAngle());
    int16_t centerX = 0;
    int16_t centerY = 0;
    site.GradientRadialCenter(&centerX, &centerY);
    markup.addInt(xml_Key::kGradientCenterXTag, centerX);
    markup.addInt(xml_Key::kGradientCenterYTag, centerY);
}

void writeGraphicSite(const SSite& site, xml_MarkupWriter& markup)
{
    CF_GUARDED_VOID([&] {
        const GraphicStruct* graphic = site.GraphicRecord();
        // Checked before anything is added, so a site without a graphic record leaves the markup
        // as it was.
        CF_FAIL_IF(!graphic);
        const SiteStruct& record = site.GetSiteStruct();
        putSiteHeader(site, markup);
        markup.addInt(xml_Key::kModifiersTag, record.modifiers);
        markup.addInt(xml_Key::kEffectTag, record.effectId);
        markup.addInt(xml_Key::kPolyColorBitTag, graphic->polyColorBits);
        markup.addInt(xml_Key::kMonoColorBitTag, graphic->monoColorBits);
        markup.addInt(xml_Key::kShapeTag, record.shapeId);
        markup.addInt(xml_Key::kAlignmentTag, record.alignment);
        // The category is narrowed for storage: 300 is written as 100.
        markup.addInt(xml_Key::kCategoryTag, SXMLSiteFormatter::DiskCategory(graphic->category));
        // The monochrome colours follow the colours, so both survive the round trip.
        putColors(2 * kGraphicColorCount, site, markup);
        putColorSet(site, markup);
        putCustomColor(site, markup);
        putGraphicNames(site, markup);
        putUserGraphicNodes(site, markup);
        markup.addInt(xml_Key::kRefTypeTag, graphic->refType);
    });
}

void writePhotoFrameSite(const SSite& site, xml_MarkupWriter& markup)
{
    CF_GUARDED_VOID([&] {
        const auto* frame = dynamic_cast<const SSitePhotoFrame*>(&site);
        CF_FAIL_IF(!frame);
        // A frame is stored as a graphic followed by its photo elements. The reader relies on
        // this, as it reads the graphic part with the same method for both kinds.
        writeGraphicSite(site, markup);
        markup.addText(xml_Key::kPhotoPathTag, frame->GetPhotoPath());
        markup.addText(xml_Key::kPhotoOriginalPathTag, frame->GetPhotoOriginalPath());
        markup.addText(xml_Key::kPhotoUUIDTag, frame->GetPhotoUUID());
        markup.addInt(xml_Key::kPhotoCrcTag, int32_t(frame->GetPhotoCRC()));
        const PhotoPlacement& placement = frame->GetPhotoPlacement();
        markup.open(xml_Key::kPhotoPlacementTag);
        // The offset is an element of its own inside the placement, followed by rotation and scale
        // as its siblings. The reader walks these two levels by hand.
        SXMLDocFormatter::WritePoint(xml_Key::kDeltaTag, placement.delta.x, placement.delta.y, markup);
        markup.addFloat(xml_Key::kRotateTag, placement.rotate);
        markup.addFloat(xml_Key::kScaleTag, placement.scale);
        markup.close();
    });
}

void writeBasicShapeSite(const SSite& site, xml_MarkupWriter& markup)
{
    CF_GUARDED_VOID([&] {
        const GraphicStruct* graphic = site.GraphicRecord();
        CF_FAIL_IF(!graphic);
        const SiteStruct& record = site.GetSiteStruct();
        putSiteHeader(site, markup);
        markup.addInt(xml_Key::kModifiersTag, record.modifiers);
        markup.addInt(xml_Key::kEffectTag, record.effectId);
        markup.addInt(xml_Key::kShapeTag, record.shapeId);
        markup.addInt(xml_Key::kAlignmentTag, record.alignment);
        // Shapes store a fixed zero here. The reader takes the field to get past it and drops the
        // value.
        markup.addInt(xml_Key::kCategoryTag, 0);
        putColors(SiteStruct::kSurfaceCount, site, markup);
        putColorSet(site, markup);
        putCustomColor(site, markup);
        putGraphicNames(site, markup);
        // With the current version, 259, the gradient elements are always written.
        if (SXMLSiteFormatter::sFormatVersion > 258)
            putGradientNodes(site, markup);
        markup.addInt(xml_Key::kRefTypeTag, graphic->refType);
    });
}

void writeGroupSite(const SSite& site, xml_MarkupWriter& markup)
{
    CF_GUARDED_VOID([&] {
        // A group has no elements beyond the common ones, so the kind is the only thing to check.
        CF_FAIL_IF(site.Kind() != SSite::kGroupKind);
        putSiteHeader(site, markup);
    });
}

void writeBodyTextSite(const SSite& site, xml_MarkupWriter& markup)
{
    CF_GUARDED_VOID([&] {
        const auto* text = dynamic_cast<const SSiteBodyText*>(&site);
        CF_FAIL_IF(!text);
        putSiteHeader(site, markup);
        // Written for every site, an empty text included (it keeps the font new text starts in).
        const QByteArray archive = SSiteBodyText::KeyedDataFromAttributedString(text->GetAttributedText());
        CF_FAIL_IF(archive.isEmpty());
        const cf_AutoRef<QByteArray> encoded = cf_Base64Codec::Encode(archive);
        CF_FAIL_IF(!encoded);
        const QByteArrayView base64(encoded->constData()); // up to the codec's closing zero
        // Base64 uses letters, digits, plus, slash and equals signs, none of which needs escaping
        // in markup.
        markup.addMarkup(xml_Key::kKeyedDataTag, base64);
    });
}

} // namespace

SXMLSiteFormatter::SXMLSiteFormatter(xml_Document* document) : mDocument(document) {}

SXMLSiteFormatter::~SXMLSiteFormatter() = default;

uint16_t SXMLSiteFormatter::DiskStatus(const SSite& site)
{
    const SiteStruct& record = site.GetSiteStruct();
    // Flags of 0x0011 with an alignment of 0x22 are stored as 0x4001: bit 0x10 goes and the
    // alignment bit is added. The reader uses that bit to decide whether to keep the alignment
    // value.
    uint16_t status = record.flags & ~kUnsavedFlag;
    if (record.alignment != kNoAlignment)
        status |= kStoredAlignmentBit;
    return status;
}

int SXMLSiteFormatter::DiskCategory(uint16_t category)
{
    // The range from 256 to 16383 collapses into 100, and any other value keeps its low byte: 300
    // gives 100, 42 stays 42 and 16390 gives 6.
    if (category == 100 || (category >= 256 && category <= 16383))
        return 100;
    return category & 0xFF;
}

SXMLSiteFormatter::KindWriter SXMLSiteFormatter::WriterFor(uint16_t kind)
{
    // Shapes and fills share one writer because their elements are the same. A null result makes
    // Format fail after it has added the type.
    switch (kind) {
    case SSite::kGraphicKind:
        return writeGraphicSite;
    case SSite::kPhotoFrameKind:
        return writePhotoFrameSite;
    case SSite::kBasicShapeKind:
    case SSite::kFillKind:
        return writeBasicShapeSite;
    case SSite::kGroupKind:
        return writeGroupSite;
    case SSite::kBodyTextKind:
        return writeBodyTextSite;
    default:
        return nullptr;
    }
}

void SXMLSiteFormatter::Format(const SSite& site)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mDocFormatter);
        const xml_Node& parent = mDocFormatter->GetCurrentParent();
        const uint16_t kind = site.Kind();
        const KindWriter write = WriterFor(kind);
        // A site without saved properties is written whole as markup; a properties dictionary goes
        // into the site's element through the tree.
        const cf_AutoRef<QVariantMap> saved =
            site.GetExPropertiesWithOptions(mw_ExPropertyContainer::kSavedInDocument);
        // Writing the site whole needs a known kind, a parent to append to and no saved
        // properties. If one of these is lacking, a real element node is created first, because
        // the properties need a node to go into.
        const bool whole = write && !parent.isEmpty() && (!saved || saved->isEmpty());
        xml_MarkupWriter markup;
        xml_Node element;
        if (whole) {
            markup.open(xml_Key::kSiteTag);
        } else {
            element = mDocFormatter->AddNode(xml_Key::kSiteTag, parent);
            CF_FAIL_IF(element.isEmpty());
        }
        markup.addInt(xml_Key::kTypeTag, kind);
        // For an unknown kind the element gets its type only. It is still appended below, and the
        // failure is raised after that.
        if (write)
            write(site, markup);
        if (whole) {
            // The empty properties element keeps the layout the same as for a site with
            // properties, and the reader steps over it quickly.
            markup.addMarkup(xml_Key::kExPropertiesTag, {});
            markup.close();
        }
        // The markup goes in before the properties, so the properties come last in the element,
        // where the reader looks for them.
        CF_FAIL_IF(!mDocFormatter->AppendMarkup(markup, whole ? parent : element));
        CF_FAIL_IF(!write);
        if (!whole)
            mDocFormatter->PutExtensibleProperties(site, element);
    });
}

// Adds neither the site element nor the type, so the caller must already have made the right
// element the current parent.
void SXMLSiteFormatter::formatInCurrentParent(const SSite& site, KindWriter write) const
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mDocFormatter);
        xml_MarkupWriter markup;
        write(site, markup);
        CF_FAIL_IF(!mDocFormatter->AppendMarkup(markup, mDocFormatter->GetCurrentParent()));
    });
}

void SXMLSiteFormatter::FormatGraphicSite(const SSite& site)
{
    formatInCurrentParent(site, writeGraphicSite);
}

// The writer casts the site to the photo frame class and fails before adding anything if it is
// another class.
void SXMLSiteFormatter::FormatPhotoFrameSite(const SSite& site)
{
    formatInCurrentParent(site, writePhotoFrameSite);
}

void SXMLSiteFormatter::FormatBasicShapeSite(const SSite& site)
{
    formatInCurrentParent(site, writeBasicShapeSite);
}

void SXMLSiteFormatter::FormatGroupSite(const SSite& site)
{
    formatInCurrentParent(site, writeGroupSite);
}

void SXMLSiteFormatter::FormatBodyTextSite(const SSite& site)
{
    formatInCurrentParent(site, writeBodyTextSite);
}
