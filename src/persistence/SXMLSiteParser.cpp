/*
 * Rebuilds a site from its element. Parse takes the common fields, then passes status, placement
 * and crop to the reader for the kind held in the status bits; that reader creates the site with
 * NewSite, takes the kind's own fields, and finishes with VerifySiteAttributes, which trims values
 * to what the kind allows. Back in Parse, the properties are read last. All methods share the
 * position of one document parser, so fields must be taken in the order they were written, and a
 * reader that steps into a child element must put the position back.
 */
#include "persistence/SXMLSiteParser.h"

#include <algorithm>
#include <array>

#include "foundation/cf_Base64Codec.h"
#include "model/SSite.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"
#include "model/SSitePhotoFrame.h"
#include "persistence/SXMLDocParser.h"
#include "persistence/SXMLReadStatus.h"
#include "persistence/xml_Key.h"

namespace {

// The first 17 numbers of a graphic's list are its colours and the next 17 its monochrome colours.
constexpr int kGraphicColorCount = 17;
constexpr uint16_t kStoredAlignmentBit = 0x4000;
constexpr uint8_t kNoAlignment = 255;
// Panels of this version hold placements in half units.
constexpr uint16_t kHalfUnitVersion = 5;

// A number of a "Colors" text: plain digits, as the writer writes them, without the general reader.
uint8_t colorCode(QByteArrayView token)
{
    // Nine digits at most keep the sum within an int. Any other token goes to the general reader,
    // which gives zero for text that is not a number. The result is cut to a byte, so 300 becomes
    // 44.
    int value = 0;
    const bool digits = token.size() <= 9 && std::all_of(token.begin(), token.end(), [&](char c) {
                            value = value * 10 + (c - '0');
                            return c >= '0' && c <= '9';
                        });
    return uint8_t(digits ? value : QString::fromUtf8(token).toInt());
}

// The numbers of a "Colors" text, as many as a site takes: colours and monochrome colours of a
// graphic, colours of a shape.
struct ColorCodes
{
    std::array<uint8_t, 2 * kGraphicColorCount> codes{}; // zero beyond the count
    std::size_t count = 0;
};
// A shape copies up to the full size of the record's colours out of the codes, so the code array
// must be at least as large.
static_assert(std::tuple_size_v<decltype(SiteStruct::colors)> <= 2 * kGraphicColorCount);

// The numbers of a "Colors" text (UTF-8), separated by spaces.
ColorCodes colorCodes(QByteArrayView text)
{
    ColorCodes colors;
    const char* at = text.begin();
    // Runs of spaces yield no empty numbers: "12  7 " gives 12 and 7 with a count of 2. Reading
    // stops when the array is full, and further numbers are ignored.
    while (colors.count < colors.codes.size()) {
        while (at != text.end() && *at == ' ')
            ++at;
        if (at == text.end())
            break;
        const char* const start = at;
        while (at != text.end() && *at != ' ')
            ++at;
        colors.codes[colors.count++] = colorCode(QByteArrayView(start, at));
    }
    return colors;
}

// The "Colors" field and the colour-set fields after it.
ColorCodes takeColors(SXMLDocParser& parser)
{
    QByteArray storage;
    // The numbers are copied out here, so the result does not depend on the text or its storage
    // after the return.
    const ColorCodes colors = colorCodes(parser.TakeUtf8(xml_Key::kColorsTag, storage));
    parser.Skip(xml_Key::kColorSetTag);
    parser.Skip(xml_Key::kCustomColorTag);
    return colors;
}

// The graphic's name and file fields.
void takeNames(SXMLDocParser& parser, GraphicStruct& graphic)
{
    // Each text has its own storage because both views are needed at the same time in SetNames.
    QByteArray nameStorage;
    QByteArray fileStorage;
    const QByteArrayView name = parser.TakeUtf8(xml_Key::kMiscGraphicNameTag, nameStorage);
    const QByteArrayView file = parser.TakeUtf8(xml_Key::kMiscGraphicFileTag, fileStorage);
    // The file reference names the picture: only the name gives way when the record has no room.
    if (graphic.SetNames(name, file) != GraphicStruct::NamesFit::kWhole)
        SXML_NOTE_FAILURE();
}

} // namespace

SXMLSiteParser::SXMLSiteParser(xml_Document* document) : mDocument(document) {}

SXMLSiteParser::~SXMLSiteParser() = default;

HORef<SSite> SXMLSiteParser::Parse(uint16_t formatVersion)
{
    return SXML_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(!mDocParser);
        SXMLFieldCursor& position = mDocParser->Cursor();
        // The exact name is tried first, and the node check runs only when that does not match. If
        // both fail, the result is an empty handle.
        CF_FAIL_IF(!position.hasExactName(xml_Key::kSiteTag) &&
                   !SXMLDocParser::VerifyNode(position.node(), xml_Key::kSiteTag));
        position.enter();
        // Taken only to move on: the kind is decided by the status word, not by this field.
        mDocParser->TakeInt(xml_Key::kTypeTag);
        const int status = mDocParser->TakeInt(xml_Key::kStatusTag) & 0xFFFF;
        Placement placement;
        CF_FAIL_IF(!mDocParser->TakePlacement(placement));
        Unrectangle crop;
        CF_FAIL_IF(mDocParser->Cursor().atEnd());
        CF_FAIL_IF(!mDocParser->TakeCrop(crop));
        // Doubles size and pivot for this one version, so a length of 50 becomes 100. It has to
        // happen before the site is created, because NewSite passes the placement on. The crop is
        // left as read.
        if (formatVersion == kHalfUnitVersion) {
            placement.length = uint16_t(placement.length * 2);
            placement.breadth = uint16_t(placement.breadth * 2);
            placement.pivot.x = int16_t(placement.pivot.x * 2);
            placement.pivot.y = int16_t(placement.pivot.y * 2);
        }
        const HORef<SSite> site = ParseSiteOfKind(status, placement, crop, formatVersion);
        // An empty handle means that the kind's reader failed. The properties are then not read,
        // as there is no site to put them in.
        if (site)
            ParseExtensibleProperties(*site);
        return site;
    });
}

HORef<SSite> SXMLSiteParser::ParseSiteOfKind(int status, const Placement& placement, const Unrectangle& crop,
                                             uint16_t formatVersion)
{
    // The kind sits in some bits of the status word, while the whole word is passed on because
    // NewSite also needs its other bits.
    switch (status & SSite::kKindMask) {
    case SSite::kGraphicKind:
        return ParseGraphicSite(status, placement, crop, formatVersion);
    case SSite::kPhotoFrameKind:
        return ParsePhotoFrameSite(status, placement, crop, formatVersion);
    case SSite::kBasicShapeKind:
    case SSite::kFillKind:
        return ParseBasicShapeSite(status, placement, crop, formatVersion);
    case SSite::kGroupKind:
        return ParseGroupSite(status, placement, crop, formatVersion);
    case SSite::kBodyTextKind:
        return ParseBodyTextSite(status, placement, crop, formatVersion);
    default:
        // The failure ends the guarded block in Parse, which then returns an empty handle.
        CF_FAIL(); // not a kind of this format
    }
}

HORef<SSite> SXMLSiteParser::NewSite(int status, const Placement& placement, const Unrectangle& crop)
{
    // One handle made for the new site: every handle costs an allocation.
    const auto newSite = [](uint16_t kind) -> SSite* {
        // Graphics, shapes and fills share a class and differ only in the kind passed to it. The
        // photo frame and body text readers cast the result to their own class, so the pairs here
        // must match those casts.
        switch (kind) {
        case SSite::kBodyTextKind:
            return new SSiteBodyText();
        case SSite::kFillKind:
        case SSite::kGraphicKind:
        case SSite::kBasicShapeKind:
            return new SSiteGraphic(kind);
        case SSite::kGroupKind:
            return new SSiteGroup();
        case SSite::kPhotoFrameKind:
            return new SSitePhotoFrame();
        default:
            CF_FAIL();
        }
    };
    const HORef<SSite> site(newSite(uint16_t(status & SSite::kKindMask)));
    SiteStruct& record = site->GetSiteStruct();
    // The flags set by the constructor are kept and the status bits are added to them. That
    // includes the stored alignment bit, which VerifySiteAttributes tests and removes later.
    record.flags = uint16_t(record.flags | SSite::kAlterable | status);
    site->SetPlacement(placement);
    record.crop = crop;
    // A crop of any side is a crop, also one of a single side.
    record.isCropped = (crop.left || crop.top || crop.right || crop.bottom) ? 1 : 0;
    return site;
}

// Reads what graphics and photo frames have in common, in the order the formatter writes it. The
// fields up to the names are first taken into locals, and the record is filled in once the last
// field has been taken.
void SXMLSiteParser::ParseGraphicElements(SSite& site)
{
    SiteStruct& record = site.GetSiteStruct();
    GraphicStruct& graphic = site.GetGraphic();
    const int modifiers = mDocParser->TakeInt(xml_Key::kModifiersTag);
    const int effect = mDocParser->TakeInt(xml_Key::kEffectTag);
    const int polyColorBits = mDocParser->TakeInt(xml_Key::kPolyColorBitTag);
    const int monoColorBits = mDocParser->TakeInt(xml_Key::kMonoColorBitTag);
    const int shape = mDocParser->TakeInt(xml_Key::kShapeTag);
    const int alignment = mDocParser->TakeInt(xml_Key::kAlignmentTag);
    const auto category = uint8_t(mDocParser->TakeInt(xml_Key::kCategoryTag));
    const ColorCodes colors = takeColors(*mDocParser);
    takeNames(*mDocParser, graphic);
    graphic.userGraphicFlag = mDocParser->TakeInt(xml_Key::kUserGraphicFlagTag) != 0 ? 1 : 0;
    graphic.graphicCrc = uint32_t(mDocParser->TakeInt(xml_Key::kGraphicCrcTag));
    // One storage is enough for both texts, because the first is stored in the record before the
    // second is taken.
    QByteArray storage;
    GraphicStruct::SetText(graphic.siteUUID, mDocParser->TakeUtf8(xml_Key::kSiteUUIDTag, storage));
    GraphicStruct::SetText(graphic.originalPath, mDocParser->TakeUtf8(xml_Key::kOriginalPathTag, storage));
    graphic.refType = uint16_t(mDocParser->TakeInt(xml_Key::kRefTypeTag));

    // Stored modifiers are added to those the new site already has. Bits the kind does not allow
    // are removed afterwards by VerifySiteAttributes.
    record.modifiers = uint16_t(record.modifiers | modifiers);
    record.effectId = uint16_t(effect);
    graphic.polyColorBits = uint16_t(polyColorBits);
    graphic.monoColorBits = uint16_t(monoColorBits);
    record.shapeId = uint8_t(shape);
    record.alignment = uint8_t(alignment);
    // Maps the stored byte back: 255 becomes 0, 150 becomes 100, and 42 stays 42. A value from 226
    // to 252, such as 230, is kept and also marks the site as a bitmap graphic.
    if (category == 255) {
        graphic.category = 0;
    } else if (category >= 100 && category <= 199) {
        graphic.category = 100;
    } else {
        graphic.category = category;
        if (category >= 226 && category <= 252)
            record.internalStatus |= SSite::kBitmapGraphic;
    }
    // The default colours mark depends on the poly colour bits alone, not on the colours read.
    if ((polyColorBits & GraphicStruct::kMapThroughTable) == 0)
        record.internalStatus |= SSite::kDefaultColors;
    // Codes 0 to 16 are the colours and 17 to 33 the monochrome ones. A shorter list leaves zeros
    // in the rest, so a text of 17 numbers sets all the monochrome colours to zero.
    for (std::size_t i = 0; i < kGraphicColorCount; ++i) {
        record.colors[i] = colors.codes[i];
        record.monoColors[i] = colors.codes[i + kGraphicColorCount];
    }
}

HORef<SSite> SXMLSiteParser::ParseGraphicSite(int status, const Placement& placement, const Unrectangle& crop,
                                              uint16_t formatVersion)
{
    return SXML_GUARDED(HORef<SSite>(), [&] {
        HORef<SSite> site = NewSite(status, placement, crop);
        // Panels up to version 5 have only the common fields read for a graphic, and its other
        // values stay as the constructor made them.
        if (formatVersion > kHalfUnitVersion)
            ParseGraphicElements(*site);
        site->GetSiteStruct().doLevel = SSite::kRedrawAll;
        VerifySiteAttributes(*site);
        return site;
    });
}

HORef<SSite> SXMLSiteParser::ParsePhotoFrameSite(int status, const Placement& placement,
                                                 const Unrectangle& crop, uint16_t formatVersion)
{
    return SXML_GUARDED(HORef<SSite>(), [&] {
        HORef<SSite> site = NewSite(status, placement, crop);
        // The class follows from the kind bits in the status, so the cast fails if this is called
        // with the status of another kind.
        auto* frame = dynamic_cast<SSitePhotoFrame*>(site.get());
        CF_FAIL_IF(!frame);
        if (formatVersion > kHalfUnitVersion) {
            ParseGraphicElements(*site);
            // A frame without a photo shows the empty-photo picture: its path is empty, not none.
            const QString photoPath = mDocParser->TakeText(xml_Key::kPhotoPathTag);
            frame->SetPhotoPath(photoPath.isNull() ? QStringLiteral("") : photoPath);
            frame->SetPhotoOriginalPath(mDocParser->TakeText(xml_Key::kPhotoOriginalPathTag));
            frame->SetPhotoUUID(mDocParser->TakeText(xml_Key::kPhotoUUIDTag));
            frame->SetPhotoCRC(uint32_t(mDocParser->TakeInt(xml_Key::kPhotoCrcTag)));
            const xml_Node photo = mDocParser->Take(xml_Key::kPhotoPlacementTag);
            // The node after the placement is kept before stepping into its children, and it is
            // restored at the end so that the properties are looked for in the right place.
            const xml_Node after = mDocParser->GetCurrentNode();
            mDocParser->SetCurrentNode(SXMLDocParser::GetChildElementNode(photo));
            // The offset element comes first, but its children are read last. Taking it here moves
            // on to the rotation, and its node is kept for the second step down.
            const xml_Node delta = mDocParser->Take(xml_Key::kDeltaTag);
            PhotoPlacement photoPlacement;
            photoPlacement.rotate = float(mDocParser->TakeFloat(xml_Key::kRotateTag));
            // The scale is read from the current node directly, without moving on, so there has to
            // be a node at this point. The same holds for the y value below.
            CF_FAIL_IF(mDocParser->GetCurrentNode().isEmpty());
            photoPlacement.scale =
                float(SXMLDocParser::GetNamedFloatValue(mDocParser->GetCurrentNode(), xml_Key::kScaleTag));
            mDocParser->SetCurrentNode(SXMLDocParser::GetChildElementNode(delta));
            photoPlacement.delta.x = int16_t(mDocParser->TakeInt(xml_Key::kXTag));
            CF_FAIL_IF(mDocParser->GetCurrentNode().isEmpty());
            photoPlacement.delta.y =
                int16_t(SXMLDocParser::GetNamedIntValue(mDocParser->GetCurrentNode(), xml_Key::kYTag));
            frame->SetPhotoPlacement(photoPlacement);
            mDocParser->SetCurrentNode(after);
        }
        site->GetSiteStruct().doLevel = SSite::kRedrawAll;
        VerifySiteAttributes(*site);
        return site;
    });
}

HORef<SSite> SXMLSiteParser::ParseBasicShapeSite(int status, const Placement& placement,
                                                 const Unrectangle& crop, uint16_t)
{
    return SXML_GUARDED(HORef<SSite>(), [&] {
        HORef<SSite> site = NewSite(status, placement, crop);
        SiteStruct& record = site->GetSiteStruct();
        GraphicStruct& graphic = site->GetGraphic();
        const int modifiers = mDocParser->TakeInt(xml_Key::kModifiersTag);
        const int effect = mDocParser->TakeInt(xml_Key::kEffectTag);
        const int shape = mDocParser->TakeInt(xml_Key::kShapeTag);
        const int alignment = mDocParser->TakeInt(xml_Key::kAlignmentTag);
        // Shapes have no use for a category, but the field is in the layout and has to be passed.
        mDocParser->TakeInt(xml_Key::kCategoryTag);
        const ColorCodes colors = takeColors(*mDocParser);
        // Only the numbers present in the text are copied, so colours beyond them keep the values
        // of the new record. A graphic, in contrast, gets zeros there.
        for (std::size_t i = 0; i < colors.count && i < record.colors.size(); ++i)
            record.colors[i] = colors.codes[i];
        takeNames(*mDocParser, graphic);
        // Starting from the record's own data keeps the values of any member that is not read
        // here.
        SGradientData gradient = record.gradientData;
        gradient.style = int16_t(mDocParser->TakeInt(xml_Key::kGradientStyleTag));
        for (auto [tag, colour] : {std::pair{xml_Key::kGradientStartTag, &gradient.color1},
                                   std::pair{xml_Key::kGradientEndTag, &gradient.color2},
                                   std::pair{xml_Key::kGradientOutlineTag, &gradient.outlineColor}}) {
            // Each colour element must be at its place under its own name. If one is not, the
            // whole shape fails and an empty handle is returned.
            CF_FAIL_IF(!mDocParser->Cursor().hasExactName(tag) &&
                       !SXMLDocParser::VerifyNode(mDocParser->GetCurrentNode(), tag));
            *colour = mDocParser->TakeRGBColor(tag);
        }
        gradient.outlineWidth = int16_t(mDocParser->TakeInt(xml_Key::kGradientOutlineWidthTag));
        gradient.angle = int16_t(mDocParser->TakeInt(xml_Key::kGradientAngleTag));
        gradient.centerX = int16_t(mDocParser->TakeInt(xml_Key::kGradientCenterXTag));
        gradient.centerY = int16_t(mDocParser->TakeInt(xml_Key::kGradientCenterYTag));
        site->SetGradientData(gradient);
        graphic.refType = uint16_t(mDocParser->TakeInt(xml_Key::kRefTypeTag));
        // The modifiers and the alignment must be in the record before VerifySiteAttributes runs,
        // because it corrects them in place.
        record.modifiers = uint16_t(record.modifiers | modifiers);
        record.effectId = uint16_t(effect);
        record.shapeId = uint8_t(shape);
        record.alignment = uint8_t(alignment);
        record.doLevel = SSite::kRedrawAll;
        VerifySiteAttributes(*site);
        return site;
    });
}

HORef<SSite> SXMLSiteParser::ParseGroupSite(int status, const Placement& placement, const Unrectangle& crop,
                                            uint16_t)
{
    return SXML_GUARDED(HORef<SSite>(), [&] {
        HORef<SSite> site = NewSite(status, placement, crop);
        // A group has no fields of its own, so the position is already at the properties when this
        // returns.
        site->GetSiteStruct().doLevel = SSite::kRedrawAll;
        VerifySiteAttributes(*site);
        return site;
    });
}

HORef<SSite> SXMLSiteParser::ParseBodyTextSite(int status, const Placement& placement,
                                               const Unrectangle& crop, uint16_t)
{
    return SXML_GUARDED(HORef<SSite>(), [&] {
        HORef<SSite> site = NewSite(status, placement, crop);
        auto* text = dynamic_cast<SSiteBodyText*>(site.get());
        CF_FAIL_IF(!text);
        // The quick way handles plain ASCII keyed data. When it returns false it has not moved on,
        // so the general way below starts at the same element, which may also hold RTF data.
        if (!ReadPlainKeyedData(*text)) {
            const xml_Node element = mDocParser->GetCurrentNode();
            const bool keyed = SXMLDocParser::VerifyNode(element, xml_Key::kKeyedDataTag);
            CF_FAIL_IF(!keyed && !SXMLDocParser::VerifyNode(element, xml_Key::kRTFDataTag));
            const QString base64 = SXMLDocParser::GetTextValue(element).trimmed();
            // An empty "KeyedData" (written by earlier versions) is a site without text; anything else
            // must decode and convert, or the site ends.
            if (!keyed || !base64.isEmpty()) {
                const cf_AutoRef<QByteArray> data = cf_Base64Codec::Decode(base64);
                CF_FAIL_IF(!data || data->isEmpty());
                // Both formats arrive as Base64, and the element's name alone decides how the
                // decoded bytes are converted.
                const pf::AttributedString attributed =
                    keyed ? SSiteBodyText::AttributedStringFromKeyedData(*data)
                          : SSiteBodyText::AttributedStringFromRTFData(*data);
                CF_FAIL_IF(attributed.isNull());
                text->SetAttributedText(attributed);
            }
            // The element was read through its node, which does not move the position, so the step
            // to the next element is made here.
            mDocParser->SetCurrentNode(SXMLDocParser::GetNextElementNode(element));
        }
        site->GetSiteStruct().doLevel = SSite::kRedrawAll;
        VerifySiteAttributes(*site);
        return site;
    });
}

void SXMLSiteParser::VerifySiteAttributes(SSite& site)
{
    SiteStruct& record = site.GetSiteStruct();
    switch (record.flags & SSite::kKindMask) {
    case SSite::kGraphicKind:
    case SSite::kLegacyGraphicKind:
    case SSite::kGroupKind:
    case SSite::kPhotoFrameKind:
        // Keeps only bits 0 and 9: modifiers of 0x0403 become 0x0001.
        record.modifiers &= 0x0201;
        break;
    case SSite::kBasicShapeKind:
    case SSite::kFillKind:
        record.modifiers &= 0x863C;
        // Keeps bits 2 to 5, 9, 10 and 15. Body text, below, keeps its modifiers as they are.
        break;
    case SSite::kBodyTextKind:
        break;
    default:
        SXML_NOTE_FAILURE();
        break;
    }
    // The alignment holds two half bytes, each checked alone. An upper half above 5 or a lower
    // half above 4 becomes F, so 0x63 turns into 0xF3 and 0x25 into 0x2F. Without the stored bit
    // the value read is dropped and the site has no alignment.
    if (record.flags & kStoredAlignmentBit) {
        if ((record.alignment >> 4) > 5)
            record.alignment = uint8_t(0xF0 | (record.alignment & 0x0F));
        if ((record.alignment & 0x0F) > 4)
            record.alignment = uint8_t((record.alignment & 0xF0) | 0x0F);
    } else {
        record.alignment = kNoAlignment;
    }
    // The bit belongs to the stored form only, and DiskStatus sets it again from the alignment
    // when saving. It must be cleared after the test above, which depends on it.
    record.flags &= uint16_t(~kStoredAlignmentBit);
}

bool SXMLSiteParser::ReadPlainKeyedData(SSiteBodyText& site)
{
    SXMLFieldCursor& position = mDocParser->Cursor();
    const std::optional<QByteArrayView> quick = position.quickText(xml_Key::kKeyedDataTag);
    // Text that is not available quickly, or that has a character outside ASCII, is left to the
    // general way in the caller.
    if (!quick || !std::all_of(quick->begin(), quick->end(), [](char c) { return uchar(c) < 0x80; }))
        return false;
    // As below: an empty text is a site without text, anything else must decode.
    const QByteArrayView base64 = quick->trimmed();
    if (!base64.isEmpty()) {
        // The text is ASCII, as the general decoder would check.
        const QByteArray data = cf_Base64Codec::DecodeBytes(base64);
        // This failure does not return false: it ends the caller's guarded block, so undecodable
        // data gives no site instead of a second try.
        CF_FAIL_IF(data.isEmpty() || !site.SetKeyedData(data));
    }
    // Moves past the element only after it has been dealt with, an empty one included.
    position.next();
    return true;
}

void SXMLSiteParser::ParseExtensibleProperties(SSite& site)
{
    // Most sites have no properties: an "ExProps" without elements has nothing to read.
    SXMLFieldCursor& position = mDocParser->Cursor();
    if (position.hasExactName(xml_Key::kExPropertiesTag) && !position.hasChildElement()) {
        position.next();
        return;
    }
    // Unreadable properties are noted as a failure, but the site is kept. The position moves on in
    // either case.
    if (!SXMLDocParser::ParseExtensibleProperties(mDocParser->GetCurrentNode(), site))
        SXMLReadStatus::NoteFailure();
    mDocParser->SetCurrentNode(SXMLDocParser::GetNextElementNode(mDocParser->GetCurrentNode()));
}
