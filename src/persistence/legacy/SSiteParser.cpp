/*
 * Turns one binary page-item record at a time into a model site, choosing the layout by the record
 * version and the kind bits of its flags. Parse reads the shared header and the crop, rescales the
 * placement, and hands over to one of four kind-specific readers, which take the remaining fields
 * in stream order. Text comes in two steps: a message record leaves its attributes in a queue, and
 * ParseMessageText later takes them from the front. Texts must therefore be read in the same order
 * as their records. SetScale affects only records parsed after it.
 */
#include "persistence/legacy/SSiteParser.h"

#include <cmath>

#include <QCoreApplication>

#include "foundation/cf_Failure.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGroup.h"
#include "model/mw_SiteFactory.h"
#include "persistence/ds_ImportNotes.h"
#include "persistence/ds_ImportedText.h"
#include "platform/AttributedString.h"
#include "platform/MacRoman.h"
#include "platform/TextAttributes.h"

namespace {

// Flag bits of a legacy record: cleared on reading, kept for message records, and the one that says
// the record's alignment is meaningful.
constexpr uint16_t kClearedOnReading = 0xFFDC;
// As a mask this drops bit 3 and bits 6 to 11; kAlignmentValid passes it.
constexpr uint16_t kMessageFlagsKept = 0xF037;
constexpr uint16_t kAlignmentValid = 0x4000;

// Modifier bits of a message record's text.
constexpr uint16_t kItalicModifier = 0x10;
// Two bits, either of which is enough to make the font bold.
constexpr uint16_t kBoldModifiers = 0x0C;
constexpr uint16_t kWordWrapModifier = 0x800;

// These three masks hold the modifier bits that survive VerifySiteAttributes: body text loses bit
// 0 alone, a graphic keeps bits 0 and 9, and a shape keeps bits 2 to 5, 9, 10 and 15.
constexpr uint16_t kModifiersOfBodyText = 0xFFFE;
constexpr uint16_t kModifiersOfGraphic = 0x0201;
constexpr uint16_t kModifiersOfShape = 0x863C;

// Categories are compared with the byte as read from the stream. The ranges include both ends, so
// 252 still counts as a bitmap and 253 does not.
constexpr uint8_t kGroupCategory = 254;
constexpr uint8_t kNoCategory = 255;
constexpr uint8_t kFirstDapCategory = 100;
constexpr uint8_t kLastDapCategory = 199;
constexpr uint8_t kFirstBitmapCategory = 226;
constexpr uint8_t kLastBitmapCategory = 252;
constexpr uint16_t kCustomGraphicColor = 0x8000;

// Lower case, because it is looked for in a lower-cased copy of the library path.
constexpr char kLibrarySuffix[] = ".gfx";

struct FontNameMapping
{
    const char* legacy;
    const char* current;
};
constexpr FontNameMapping kFontNames[] = {
    {"Missy BT", "Missy BT Roman"},
    {"Melanie BT", "Melanie BT Roman"},
    {"Ryan BT", "Ryan BT Heavy"},
    {"Hank BT", "Hank BT Roman"},
};

// Looks the text up in the context of the import notes. Qt gives back the text itself when it has
// no translation for it.
QString Note(const char* text)
{
    return QCoreApplication::translate(ds_ImportNotes::kContext, text);
}

} // namespace

SSiteParser::~SSiteParser() = default;

// Compares the whole name, case included: "Ryan BT" becomes "Ryan BT Heavy", while "ryan bt" or an
// unlisted name comes back unchanged.
QByteArray SSiteParser::MapFontName(const QByteArray& name)
{
    for (const FontNameMapping& mapping : kFontNames)
        if (name == mapping.legacy)
            return mapping.current;
    return name;
}

// Has to consume exactly what the version stores, or the fields after it shift. Version 256 takes
// nothing and gives 0, version 257 takes decimal characters, and version 258 takes a binary
// integer.
uint16_t SSiteParser::ReadReferenceType(uint16_t version, bool oneDigit)
{
    uint16_t referenceType = 0;
    if (version == kCropVersion) {
        if (oneDigit)
            referenceType = mStream.ReadDigitCharacter();
        else
            mStream.ReadDecimal(referenceType);
    } else if (version > kCropVersion) {
        mStream.ReadInt(referenceType);
    }
    return referenceType;
}

// The flags are merged with OR, so bits the factory set on the new site stay set. The incoming
// kind bits are masked out, because a message record, for example, becomes a site of another kind.
void SSiteParser::SetCommonFields(SSite& site, uint16_t flags, uint16_t kept, const Placement& placement,
                                  const Unrectangle& crop)
{
    SiteStruct& record = site.GetSiteStruct();
    // The site keeps the kind it was made as.
    record.flags |= uint16_t(flags & kept & ~SSite::kKindMask);
    record.placement = placement;
    record.crop = crop;
    // A crop without width or without height counts as no crop: left 10 and right 10 give
    // isCropped 0, whatever top and bottom are.
    const bool empty = crop.left == crop.right || crop.top == crop.bottom;
    record.isCropped = empty ? 0 : 1;
    // Comes after the crop fields are stored, since the cropped image depends on them.
    site.ResetCroppedImage();
}

HORef<SSite> SSiteParser::Parse(uint16_t version)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        V4SiteFormatHeader header;
        mStream >> header;
        Unrectangle crop;
        // The crop sits between the shared header and the fields of the kind, so it must be taken
        // before the switch below.
        if (version >= kCropVersion)
            mStream >> crop;
        // The mask 0xFFDC clears bits 0, 1 and 5 and leaves the rest, including the kind and
        // alignment bits tested later.
        uint16_t flags = header.flags & kClearedOnReading;
        Placement placement = header.placement;
        // Applies to version 5 alone, not to later ones. With a scale of 2 the two steps cancel
        // out: a length of 300 becomes 600 here and 300 again below.
        if (version == kDoubledVersion) {
            placement.length = uint16_t(placement.length * 2);
            placement.breadth = uint16_t(placement.breadth * 2);
            placement.pivot.x = int16_t(placement.pivot.x * 2);
            placement.pivot.y = int16_t(placement.pivot.y * 2);
        }
        // SetScale turns 0 into 1, so the divisor is not zero. The results are cut towards zero: a
        // length of 7 at scale 2 gives 3, and a pivot of -5 gives -2. The crop and the angles are
        // not scaled.
        placement.length = uint16_t(placement.length / mScale);
        placement.breadth = uint16_t(placement.breadth / mScale);
        placement.pivot.x = int16_t(placement.pivot.x / int(mScale));
        placement.pivot.y = int16_t(placement.pivot.y / int(mScale));

        switch (flags & SSite::kKindMask) {
        case SSite::kFillKind:
        case SSite::kBasicShapeKind:
            return ParseBasicShapeSite(flags, placement, crop, version);
        case SSite::kLegacyMessageKind:
            return ParseMessageSite(flags, placement, crop, version);
        case SSite::kGraphicKind:
            return ParseGraphicSite(flags, placement, crop, version);
        case SSite::kGroupKind:
            return ParseGroupSite(flags, placement, crop, version);
        // A photo frame gives an empty result by a plain return with a note, whereas an unknown
        // kind goes through the failure path.
        case SSite::kPhotoFrameKind:
            ds_ImportNotes::Note(Note("A photo frame was left out."));
            return HORef<SSite>();
        default:
            ds_ImportNotes::Note(Note("A page item of an unknown kind was left out."));
            CF_FAIL();
        }
    });
}

// Reads, in this order, the fixed fields, the graphic name, the reference type and, from version
// 259, the gradient. The values are copied to the site only after the stream part is done, except
// for the name and the reference type.
HORef<SSite> SSiteParser::ParseBasicShapeSite(uint16_t flags, const Placement& placement,
                                              const Unrectangle& crop, uint16_t version)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        HORef<SSite> site = mw_SiteFactory::ConstructBasicShapeSite();
        CF_FAIL_IF(!site);
        SetCommonFields(*site, flags, 0xFFFF, placement, crop);
        V4BasicShapeSiteFormat format;
        mStream >> format;
        MWGraphicName name;
        name.read(mStream);
        SiteStruct& record = site->GetSiteStruct();
        if (!name.Name().isEmpty()) {
            site->SetMiscGraphicName(pf::MacRoman::decode(name.Name()));
            site->SetMiscGraphicFile(pf::MacRoman::decode(name.LibraryPath()));
        } else {
            // A record without a graphic name is a plain fill, so the kind set by the factory is
            // replaced. The mask strips the old bits before the fill kind is put in.
            record.flags = uint16_t((record.flags & 0xF037) | SSite::kFillKind);
            site->SetMiscGraphicName(QString(""));
            site->SetMiscGraphicFile(QString(""));
        }
        site->GetGraphic().refType = ReadReferenceType(version, false);
        // Value-initialised, so that a record before version 259 hands the site an empty gradient
        // rather than indeterminate values.
        SGradientData gradient{};
        if (version >= kGradientVersion)
            mStream >> gradient;
        site->SetGradientData(gradient);
        record.modifiers |= format.modifiers;
        record.effectId = format.effectId;
        record.shapeId = format.shapeId;
        record.alignment = format.alignment;
        record.colors = format.colors;
        record.monoColors = format.monoColors;
        record.doLevel = SSite::kRedrawAll;
        // Must follow the assignments above, since it trims the modifiers and the alignment in
        // place.
        VerifySiteAttributes(*site);
        return site;
    });
}

// Makes a body-text site from the fixed fields and the font name. The characters are not in this
// record; their length, the point size and the font are queued for ParseMessageText.
HORef<SSite> SSiteParser::ParseMessageSite(uint16_t flags, const Placement& placement,
                                           const Unrectangle& crop, uint16_t)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        HORef<SSite> site = mw_SiteFactory::ConstructBodyTextSite();
        // The cast also gives null when the factory returned no site, so one test covers both
        // cases.
        if (!dynamic_cast<SSiteBodyText*>(site.get())) {
            ds_ImportNotes::Note(Note("A text could not be converted."));
            CF_FAIL();
        }
        SetCommonFields(*site, flags, kMessageFlagsKept, placement, crop);
        V4MessageSiteFormat format;
        mStream >> format;
        MWName fontName;
        fontName.read(mStream);
        QByteArray font = fontName.Text();
        // A leading 0xE3 byte or '@' is a prefix and not part of the font's name. It goes before
        // the mapping, so "@Ryan BT" still finds "Ryan BT Heavy". The cast to uint8_t matters
        // where char is signed, as 0xE3 would then compare as a negative number.
        if (fontName.Length() > 1 && !font.isEmpty() && (uint8_t(font.at(0)) == 0xE3 || font.at(0) == '@'))
            font.remove(0, 1);
        SiteStruct& record = site->GetSiteStruct();
        record.modifiers |= format.modifiers;
        record.effectId = format.effectId;
        record.shapeId = format.shapeId;
        record.alignment = format.alignment;
        record.colors = format.colors;
        record.monoColors = format.monoColors;
        // Queued as the last step, so a record that fails earlier leaves no entry behind to be
        // paired with another site's text.
        mMessageAttributes.push_back({format.textLength, format.pointSize, MapFontName(font)});
        return site;
    });
}

// Before version 6 nothing more is read, and the site gets just its common fields and the final
// trimming. From version 6 the fixed fields are followed by the name and the reference type.
HORef<SSite> SSiteParser::ParseGraphicSite(uint16_t flags, const Placement& placement,
                                           const Unrectangle& crop, uint16_t version)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        HORef<SSite> site = mw_SiteFactory::ConstructGraphicSite();
        CF_FAIL_IF(!site);
        SetCommonFields(*site, flags, 0xFFFF, placement, crop);
        SiteStruct& record = site->GetSiteStruct();
        if (version >= kGraphicRecordVersion) {
            V6GraphicSiteFormat format;
            mStream >> format;
            MWGraphicName name;
            name.read(mStream);
            if (!name.Name().isEmpty()) {
                QByteArray file = name.LibraryPath();
                // The search ignores case but the cut is made in the original, so "Borders.GFX"
                // becomes "Borders". Lower-casing a QByteArray keeps its length, which makes the
                // index valid for both.
                const qsizetype suffix = file.toLower().indexOf(kLibrarySuffix);
                if (suffix >= 0)
                    file.truncate(suffix);
                site->SetMiscGraphicName(pf::MacRoman::decode(name.Name()));
                site->SetMiscGraphicFile(pf::MacRoman::decode(file));
            } else {
                site->SetMiscGraphicName(QString(""));
                site->SetMiscGraphicFile(QString(""));
            }
            GraphicStruct& graphic = site->GetGraphic();
            // Version 257 stores a single digit here, unlike the basic-shape record, which stores
            // a longer decimal number.
            graphic.refType = ReadReferenceType(version, true);
            record.modifiers |= format.modifiers;
            record.effectId = format.effectId;
            record.shapeId = format.shapeId;
            record.alignment = format.alignment;
            graphic.polyColorBits = format.graphicColor;
            graphic.monoColorBits = format.graphicMonoColor;
            const uint8_t category = format.category;
            if (category == kGroupCategory) {
                // A group record in graphic form: the graphic factory makes no group of it.
                ds_ImportNotes::Note(Note("A group of page items could not be converted."));
                CF_FAIL();
            }
            // Category 255 becomes 0 and the whole range 100 to 199 folds into 100, so 150 is
            // stored as 100. Other values, such as 30 or 230, are kept.
            if (category == kNoCategory)
                graphic.category = 0;
            else if (category >= kFirstDapCategory && category <= kLastDapCategory)
                graphic.category = kFirstDapCategory;
            else
                graphic.category = category;
            // Tests the category from the record, not the folded one stored in the graphic.
            if (category >= kFirstBitmapCategory && category <= kLastBitmapCategory)
                record.internalStatus |= SSite::kBitmapGraphic;
            // Bit 15 of the colour marks a custom colour; without it the graphic is flagged to use
            // its default colours.
            if ((format.graphicColor & kCustomGraphicColor) == 0)
                record.internalStatus |= SSite::kDefaultColors;
            // Copies into the start of the site's arrays. Any entries beyond those of the record
            // keep the values the site was made with.
            std::copy(format.colors.begin(), format.colors.end(), record.colors.begin());
            std::copy(format.monoColors.begin(), format.monoColors.end(), record.monoColors.begin());
        }
        record.doLevel = SSite::kRedrawAll;
        VerifySiteAttributes(*site);
        return site;
    });
}

// Sets up the group and its member count but reads no members; they are not part of this record.
HORef<SSite> SSiteParser::ParseGroupSite(uint16_t flags, const Placement& placement, const Unrectangle& crop,
                                         uint16_t version)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        HORef<SSite> site = mw_SiteFactory::ConstructGroupSite();
        auto* group = dynamic_cast<SSiteGroup*>(site.get());
        CF_FAIL_IF(!group);
        SetCommonFields(*site, flags, 0xFFFF, placement, crop);
        SiteStruct& record = site->GetSiteStruct();
        uint16_t members = 0;
        if (version >= kGraphicRecordVersion) {
            V6GraphicSiteFormat format;
            mStream >> format;
            MWGraphicName name;
            name.read(mStream);
            // The name and the reference type are not used for a group. They are read to move the
            // stream to the end of the record.
            ReadReferenceType(version, true);
            record.modifiers |= format.modifiers;
            record.effectId = 0;
            // In a group record the effect field holds the number of members: a value of 3 gives a
            // group count of 3 and an effect of 0. Before version 6 the count stays 0.
            members = format.effectId;
            record.shapeId = format.shapeId;
            record.alignment = format.alignment;
        }
        group->SetGroupCount(members);
        record.doLevel = SSite::kRedrawAll;
        VerifySiteAttributes(*site);
        return site;
    });
}

// Meant to run once per site. It clears kAlignmentValid at the end, so a second run would find the
// bit missing and overwrite a good alignment with 0xFF.
void SSiteParser::VerifySiteAttributes(SSite& site)
{
    CF_GUARDED_VOID([&] {
        SiteStruct& record = site.GetSiteStruct();
        switch (site.Kind()) {
        case SSite::kBodyTextKind:
        case SSite::kLegacyMessageKind:
            record.modifiers &= kModifiersOfBodyText;
            break;
        case SSite::kLegacyGraphicKind:
        case SSite::kGraphicKind:
            record.modifiers &= kModifiersOfGraphic;
            break;
        case SSite::kFillKind:
        case SSite::kBasicShapeKind:
            record.modifiers &= kModifiersOfShape;
            break;
        default:
            CReportError::ReportError(__FILE__, __LINE__);
            break;
        }
        if (record.flags & kAlignmentValid) {
            // The high nibble is horizontal (0 to 5) and the low one vertical (0 to 4); anything
            // above becomes 0xF, meaning unset. So 0x63 turns into 0xF3, 0x25 into 0x2F, and 0x51
            // stays.
            uint8_t horizontal = record.alignment >> 4;
            uint8_t vertical = record.alignment & 0x0F;
            if (horizontal > 5)
                horizontal = 0x0F;
            if (vertical > 4)
                vertical = 0x0F;
            record.alignment = uint8_t(horizontal << 4 | vertical);
        } else {
            record.alignment = 0xFF;
        }
        record.flags &= uint16_t(~kAlignmentValid);
    });
}

// The characters are stored apart from the records, so this depends on the queue being in step
// with the stream.
void SSiteParser::ParseMessageText(SSite& site, bool)
{
    CF_GUARDED_VOID([&] {
        auto* bodyText = dynamic_cast<SSiteBodyText*>(&site);
        // Leaves before touching the queue or the stream, so sites of other kinds do not use up an
        // entry.
        if (!bodyText)
            return;
        CF_FAIL_IF(mMessageAttributes.empty());
        const LegacyMessageAttributes attributes = mMessageAttributes.front();
        // Removed before the read, so that a text cut short does not hand its attributes to the
        // next site.
        mMessageAttributes.pop_front();
        // The text, its NUL and a pad byte to an even count.
        const std::size_t size =
            attributes.textLength == 0 ? 0 : (std::size_t(attributes.textLength) + 2) & ~std::size_t(1);
        // For a length of 4 the size is 6 (text, NUL, pad); for 5 it is also 6 (text, NUL). The
        // zero fill means that bytes the stream cannot supply end the text.
        QByteArray bytes(qsizetype(size), '\0');
        if (size > 0 && !mStream.Read(bytes.data(), size))
            ds_ImportNotes::Note(Note("The document ends inside a text."));
        // The text ends at the first NUL even if the record claimed more; without a NUL all bytes
        // are used.
        const qsizetype nul = bytes.indexOf('\0');
        ApplyMessageText(*bodyText, nul < 0 ? bytes : bytes.left(nul), attributes);
    });
}

void SLabelSiteParser::ParseMessageText(SSite& site, bool)
{
    SSiteParser::ParseMessageText(site, true);
}

// The high nibble of the alignment picks the paragraph alignment and the modifier bits pick
// wrapping, bold and italic.
bool SSiteParser::ConstructBodyTextAttributes(const SiteStruct& record,
                                              const LegacyMessageAttributes& attributes,
                                              QTextCharFormat& characters, QTextBlockFormat& paragraphs)
{
    return CF_GUARDED(false, [&] {
        Qt::Alignment alignment;
        // AlignAbsolute keeps left and right as they are in right-to-left text, where Qt would
        // otherwise swap them. The unset value 0xF follows the text direction, as 5 does; 6 to 0xE
        // are refused.
        switch (record.alignment & 0xF0) {
        case 0x00:
            alignment = Qt::AlignLeft | Qt::AlignAbsolute;
            break;
        case 0x10:
            alignment = Qt::AlignHCenter;
            break;
        case 0x20:
            alignment = Qt::AlignRight | Qt::AlignAbsolute;
            break;
        case 0x30:
        case 0x40:
            alignment = Qt::AlignJustify;
            break;
        case 0x50:
        case 0xF0:
            alignment = Qt::AlignLeading;
            break;
        default:
            CF_FAIL();
        }
        paragraphs.setAlignment(alignment);
        pf::TextAttributes::setLineBreakMode(paragraphs,
                                             (record.modifiers & kWordWrapModifier) != 0
                                                 ? pf::TextAttributes::LineBreakMode::WordWrapping
                                                 : pf::TextAttributes::LineBreakMode::CharWrapping);
        characters.setFontUnderline(false);
        // The stored size is in twentieths and the division is in whole numbers, so 240 gives 12
        // points.
        const auto font = ds_ImportedText::ConstructFont(
            pf::MacRoman::decode(attributes.fontName), qreal(attributes.pointSize / 20),
            (record.modifiers & kBoldModifiers) != 0, (record.modifiers & kItalicModifier) != 0);
        // Without a font the text keeps the default one, and the paragraph settings still apply.
        // Copying only the specified properties leaves the underline setting alone unless the font
        // sets it.
        if (font)
            characters.setFont(*font, QTextCharFormat::FontPropertiesSpecifiedOnly);
        return true;
    });
}

void SSiteParser::ApplyMessageText(SSiteBodyText& site, const QByteArray& text,
                                   const LegacyMessageAttributes& attributes)
{
    QTextCharFormat characters;
    QTextBlockFormat paragraphs;
    if (!ConstructBodyTextAttributes(site.GetSiteStruct(), attributes, characters, paragraphs)) {
        // An alignment that was refused costs the text its formatting, not its content.
        characters = {};
        paragraphs = {};
    }
    site.SetAttributedText(pf::AttributedString(pf::MacRoman::decode(text), characters, paragraphs));
    // Has a guard of its own, as the text is already set and should remain if the fitting fails.
    CF_GUARDED_VOID([&] { AestheticlyAdjustBodyText(site); });
}

void SSiteParser::AestheticlyAdjustBodyText(SSiteBodyText& site)
{
    // Runs for every vertical placement; the returned placement is the reference for the size
    // change worked out below.
    const Placement before = ds_ImportedText::FitFrameToText(site);
    const uint8_t vertical = site.GetSiteStruct().alignment & 0x0F;
    // Leaves 3, 4 and the unset 0xF with the fitted frame as it is.
    if (vertical > 2)
        return;
    Placement placement = site.GetSiteStruct().placement;
    placement.breadth = ds_ImportedText::PlacementLength(site.MinHeightToFit());
    // With 1 the pivot stays put and only the breadth changes. With 0 or 2 the pivot moves by half
    // the change: from 200 to 260 the shift is 30.
    if (vertical != 1) {
        const double change = 0.5 * (double(placement.breadth) - double(before.breadth));
        placement.pivot = ds_ImportedText::ShiftedPivot(before, placement.pivot, 0, change);
    }
    site.SetPlacement(placement);
}
