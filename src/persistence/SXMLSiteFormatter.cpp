#include "persistence/SXMLSiteFormatter.h"

#include "engine/catalogues/colorRegistryCPP.h"
#include "foundation/cf_Base64Codec.h"
#include "foundation/cf_Failure.h"
#include "model/SSite.h"
#include "model/SSiteBodyText.h"
#include "model/SSitePhotoFrame.h"
#include "persistence/SXMLDocFormatter.h"
#include "persistence/xml_Key.h"

namespace {

// Colours a graphic site writes: its colours, then as many monochrome colours.
constexpr int kGraphicColorCount = 17;
constexpr uint16_t kStoredAlignmentBit = 0x4000;
constexpr uint16_t kUnsavedFlag = 0x0010;
constexpr uint8_t kNoAlignment = 255;
// The colour-set number of a graphic's own colours, and the reserved number that names them.
constexpr char kPresetColorSetName[] = "Preset";

QString graphicText(const SSite& site, QByteArray (GraphicStruct::*text)() const)
{
    const GraphicStruct* record = site.GraphicRecord();
    return record ? QString::fromUtf8((record->*text)()) : QString();
}

QString recordText(const SSite& site, const GraphicStruct::TextField GraphicStruct::*field)
{
    const GraphicStruct* record = site.GraphicRecord();
    return record ? QString::fromUtf8(GraphicStruct::Text(record->*field)) : QString();
}

} // namespace

SXMLSiteFormatter::SXMLSiteFormatter(xml_Document* document) : mDocument(document) {}

SXMLSiteFormatter::~SXMLSiteFormatter() = default;

uint16_t SXMLSiteFormatter::DiskStatus(const SSite& site)
{
    const SiteStruct& record = site.GetSiteStruct();
    uint16_t status = record.flags & ~kUnsavedFlag;
    if (record.alignment != kNoAlignment)
        status |= kStoredAlignmentBit;
    return status;
}

int SXMLSiteFormatter::DiskCategory(uint16_t category)
{
    if (category == 100 || (category >= 256 && category <= 16383))
        return 100;
    return category & 0xFF;
}

void SXMLSiteFormatter::Format(const SSite& site)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mDocFormatter);
        const xml_Node panel = mDocFormatter->GetCurrentParent();
        const xml_Node element = mDocFormatter->AddNode(xml_Key::kSiteTag, panel);
        CF_FAIL_IF(element.isEmpty());
        mDocFormatter->SetCurrentParent(element);
        const uint16_t kind = site.Kind();
        mDocFormatter->AddIntNode(xml_Key::kTypeTag, kind, element);
        bool written = true;
        switch (kind) {
        case SSite::kGraphicKind:
            FormatGraphicSite(site);
            break;
        case SSite::kPhotoFrameKind:
            FormatPhotoFrameSite(site);
            break;
        case SSite::kBasicShapeKind:
        case SSite::kFillKind:
            FormatBasicShapeSite(site);
            break;
        case SSite::kGroupKind:
            FormatGroupSite(site);
            break;
        case SSite::kBodyTextKind:
            FormatBodyTextSite(site);
            break;
        default:
            written = false;
            break;
        }
        if (written)
            PutExtensibleProperties(element, site);
        mDocFormatter->SetCurrentParent(panel);
        CF_FAIL_IF(!written);
    });
}

void SXMLSiteFormatter::PutSiteHeader(const SSite& site, const xml_Node& element) const
{
    const SiteStruct& record = site.GetSiteStruct();
    mDocFormatter->AddIntNode(xml_Key::kStatusTag, DiskStatus(site), element);
    mDocFormatter->AddPlacementNode(record.placement, element);
    mDocFormatter->AddCropNode(record.crop, element);
}

void SXMLSiteFormatter::FormatGraphicSite(const SSite& site)
{
    CF_GUARDED_VOID([&] {
        const xml_Node element = mDocFormatter->GetCurrentParent();
        const GraphicStruct* graphic = site.GraphicRecord();
        CF_FAIL_IF(!graphic);
        const SiteStruct& record = site.GetSiteStruct();
        PutSiteHeader(site, element);
        mDocFormatter->AddIntNode(xml_Key::kModifiersTag, record.modifiers, element);
        mDocFormatter->AddIntNode(xml_Key::kEffectTag, record.effectId, element);
        mDocFormatter->AddIntNode(xml_Key::kPolyColorBitTag, graphic->polyColorBits, element);
        mDocFormatter->AddIntNode(xml_Key::kMonoColorBitTag, graphic->monoColorBits, element);
        mDocFormatter->AddIntNode(xml_Key::kShapeTag, record.shapeId, element);
        mDocFormatter->AddIntNode(xml_Key::kAlignmentTag, record.alignment, element);
        mDocFormatter->AddIntNode(xml_Key::kCategoryTag, DiskCategory(graphic->category), element);
        // The monochrome colours follow the colours, so both survive the round trip.
        PutColors(2 * kGraphicColorCount, site, element);
        PutColorSet(site, element);
        PutCustomColor(site, element);
        PutGraphicNames(site, element);
        PutUserGraphicNodes(site, element);
        mDocFormatter->AddIntNode(xml_Key::kRefTypeTag, graphic->refType, element);
    });
}

void SXMLSiteFormatter::FormatPhotoFrameSite(const SSite& site)
{
    CF_GUARDED_VOID([&] {
        const auto* frame = dynamic_cast<const SSitePhotoFrame*>(&site);
        CF_FAIL_IF(!frame);
        const xml_Node element = mDocFormatter->GetCurrentParent();
        FormatGraphicSite(site);
        mDocFormatter->AddTextValueNode(xml_Key::kPhotoPathTag, frame->GetPhotoPath(), element);
        mDocFormatter->AddTextValueNode(xml_Key::kPhotoOriginalPathTag, frame->GetPhotoOriginalPath(),
                                        element);
        mDocFormatter->AddTextValueNode(xml_Key::kPhotoUUIDTag, frame->GetPhotoUUID(), element);
        mDocFormatter->AddIntNode(xml_Key::kPhotoCrcTag, int32_t(frame->GetPhotoCRC()), element);
        const PhotoPlacement& placement = frame->GetPhotoPlacement();
        const xml_Node photo = mDocFormatter->AddNode(xml_Key::kPhotoPlacementTag, element);
        const xml_Node delta = mDocFormatter->AddNode(xml_Key::kDeltaTag, photo);
        mDocFormatter->AddIntNode(xml_Key::kXTag, placement.delta.x, delta);
        mDocFormatter->AddIntNode(xml_Key::kYTag, placement.delta.y, delta);
        mDocFormatter->AddFloatNode(xml_Key::kRotateTag, placement.rotate, photo);
        mDocFormatter->AddFloatNode(xml_Key::kScaleTag, placement.scale, photo);
    });
}

void SXMLSiteFormatter::FormatBasicShapeSite(const SSite& site)
{
    CF_GUARDED_VOID([&] {
        const xml_Node element = mDocFormatter->GetCurrentParent();
        const GraphicStruct* graphic = site.GraphicRecord();
        CF_FAIL_IF(!graphic);
        const SiteStruct& record = site.GetSiteStruct();
        PutSiteHeader(site, element);
        mDocFormatter->AddIntNode(xml_Key::kModifiersTag, record.modifiers, element);
        mDocFormatter->AddIntNode(xml_Key::kEffectTag, record.effectId, element);
        mDocFormatter->AddIntNode(xml_Key::kShapeTag, record.shapeId, element);
        mDocFormatter->AddIntNode(xml_Key::kAlignmentTag, record.alignment, element);
        mDocFormatter->AddIntNode(xml_Key::kCategoryTag, 0, element);
        PutColors(SiteStruct::kSurfaceCount, site, element);
        PutColorSet(site, element);
        PutCustomColor(site, element);
        PutGraphicNames(site, element);
        if (sFormatVersion > 258)
            PutGradientNodes(site, element);
        mDocFormatter->AddIntNode(xml_Key::kRefTypeTag, graphic->refType, element);
    });
}

void SXMLSiteFormatter::FormatGroupSite(const SSite& site)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(site.Kind() != SSite::kGroupKind);
        PutSiteHeader(site, mDocFormatter->GetCurrentParent());
    });
}

void SXMLSiteFormatter::FormatBodyTextSite(const SSite& site)
{
    CF_GUARDED_VOID([&] {
        const auto* text = dynamic_cast<const SSiteBodyText*>(&site);
        CF_FAIL_IF(!text);
        const xml_Node element = mDocFormatter->GetCurrentParent();
        PutSiteHeader(site, element);
        // Written also for a site without text: the element keeps its place, and an empty text reads
        // back as an empty text.
        QString base64;
        if (!text->GetKeyedData().isEmpty()) {
            const cf_AutoRef<QByteArray> encoded = cf_Base64Codec::Encode(text->GetKeyedData());
            CF_FAIL_IF(!encoded);
            base64 = QString::fromLatin1(encoded->constData()); // up to the codec's closing zero
        }
        mDocFormatter->AddNode(xml_Key::kKeyedDataTag, &base64, element);
    });
}

void SXMLSiteFormatter::PutColors(int count, const SSite& site, const xml_Node& element) const
{
    const SiteStruct& record = site.GetSiteStruct();
    QString text;
    text.reserve(count * 4);
    const int colorCount = count > SiteStruct::kSurfaceCount ? count / 2 : count;
    for (int i = 0; i < colorCount; ++i)
        text.append(QString::number(record.colors[i])).append(u' ');
    for (int i = 0; i < count - colorCount; ++i)
        text.append(QString::number(record.monoColors[i])).append(u' ');
    mDocFormatter->AddNode(xml_Key::kColorsTag, &text, element);
}

void SXMLSiteFormatter::PutColorSet(const SSite& site, const xml_Node& element) const
{
    // Always written, empty when there is no name: the reader skips it by position.
    QString name;
    switch (site.GradientStyle()) {
    case 0:
        // A graphic's own colours are the preset set. The numbered sets are named by the colour-set
        // catalogue, which the writer does not have: their names stay empty.
        if (site.ShowsOwnColors())
            name = QString::fromLatin1(kPresetColorSetName);
        break;
    case 1:
        name = QString::fromLatin1(xml_Key::kFillStyleLinearGradient);
        break;
    case 2:
        name = QString::fromLatin1(xml_Key::kFillStyleRadialGradient);
        break;
    case 3:
        name = QString::fromLatin1(xml_Key::kFillStyleSolidCustomColor);
        break;
    default:
        break;
    }
    mDocFormatter->AddTextValueNode(xml_Key::kColorSetTag, name, element);
}

void SXMLSiteFormatter::PutCustomColor(const SSite& site, const xml_Node& element) const
{
    const QString name = colorRegistryCPP::GetNameOfColorCode(site.GetSiteStruct().colors[2]);
    mDocFormatter->AddTextValueNode(xml_Key::kCustomColorTag, name, element);
}

void SXMLSiteFormatter::PutGraphicNames(const SSite& site, const xml_Node& element) const
{
    mDocFormatter->AddTextValueNode(xml_Key::kMiscGraphicNameTag,
                                    graphicText(site, &GraphicStruct::GraphicName), element);
    mDocFormatter->AddTextValueNode(xml_Key::kMiscGraphicFileTag,
                                    graphicText(site, &GraphicStruct::GraphicFile), element);
}

void SXMLSiteFormatter::PutUserGraphicNodes(const SSite& site, const xml_Node& element) const
{
    const GraphicStruct* graphic = site.GraphicRecord();
    mDocFormatter->AddIntNode(xml_Key::kUserGraphicFlagTag, graphic && graphic->userGraphicFlag ? 1 : 0,
                              element);
    mDocFormatter->AddIntNode(xml_Key::kGraphicCrcTag, graphic ? int32_t(graphic->graphicCrc) : 0, element);
    mDocFormatter->AddTextValueNode(xml_Key::kSiteUUIDTag, recordText(site, &GraphicStruct::siteUUID),
                                    element);
    mDocFormatter->AddTextValueNode(xml_Key::kOriginalPathTag, recordText(site, &GraphicStruct::originalPath),
                                    element);
}

void SXMLSiteFormatter::PutRGBColor(const char* name, uint16_t red, uint16_t green, uint16_t blue,
                                    const xml_Node& parent) const
{
    const xml_Node element = mDocFormatter->AddNode(name, parent);
    mDocFormatter->AddIntNode(xml_Key::kRedTag, red, element);
    mDocFormatter->AddIntNode(xml_Key::kGreenTag, green, element);
    mDocFormatter->AddIntNode(xml_Key::kBlueTag, blue, element);
}

void SXMLSiteFormatter::PutGradientNodes(const SSite& site, const xml_Node& element) const
{
    const auto putColor = [&](const char* name, const RGBColor& colour) {
        PutRGBColor(name, colour.red, colour.green, colour.blue, element);
    };
    mDocFormatter->AddIntNode(xml_Key::kGradientStyleTag, site.GradientStyle(), element);
    putColor(xml_Key::kGradientStartTag, site.GradientStart());
    putColor(xml_Key::kGradientEndTag, site.GradientEnd());
    putColor(xml_Key::kGradientOutlineTag, site.GradientOutline());
    mDocFormatter->AddIntNode(xml_Key::kGradientOutlineWidthTag, site.GradientOutlineWidth(), element);
    mDocFormatter->AddIntNode(xml_Key::kGradientAngleTag, site.GradientAngle(), element);
    int16_t centerX = 0;
    int16_t centerY = 0;
    site.GradientRadialCenter(&centerX, &centerY);
    mDocFormatter->AddIntNode(xml_Key::kGradientCenterXTag, centerX, element);
    mDocFormatter->AddIntNode(xml_Key::kGradientCenterYTag, centerY, element);
}

void SXMLSiteFormatter::PutExtensibleProperties(const xml_Node& element, const SSite& site) const
{
    mDocFormatter->PutExtensibleProperties(site, element);
}
