/*
 * Turns a title-text site and its text resource into a body-text site at the end of the panel's
 * site list. ImportAsBodyText converts the placement, then the text with its formats, then the
 * merge field. AestheticlyAdjust comes last because it measures the finished text: on an arc the
 * font shrinks, in a rectangle the frame is fitted and its pivot may move. ConvertModifiers
 * extends the base class's conversion with bits drawn from the resource's properties.
 */
#include "persistence/corvane/importers/cxd_TitleTextSiteImporter.h"

#include <cmath>

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/mw_ExPropertyContainer.h"
#include "model/mw_SiteFactory.h"
#include "persistence/corvane/cxd_EffectId.h"
#include "persistence/corvane/cxd_Importer.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_SiteType.h"
#include "persistence/corvane/cxd_XmlId.h"
#include "platform/AttributedString.h"
#include "platform/TextAttributes.h"

namespace {

constexpr double kStrokeWidth = -3.0;
// These two are positions in the custom colour table. The size check in
// ConstructBodyTextAttributes tests only the stroke position, so that one has to stay the larger.
constexpr int kTextColor = 2;
constexpr int kStrokeColor = 3;

// Paragraph alignment of a "horizontalalignment": natural, left, right, centre, justified.
std::optional<Qt::Alignment> ParagraphAlignment(int value)
{
    switch (value) {
    case 0:
        return Qt::AlignLeading;
    case 1:
        // Qt swaps left and right in right-to-left paragraphs unless AlignAbsolute is set. Value 0
        // lacks the flag and so follows the text direction.
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case 2:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case 3:
        return Qt::AlignHCenter;
    case 4:
        return Qt::AlignJustify;
    default:
        // An unknown value fails ConstructBodyTextAttributes, and with it the import of the site.
        return std::nullopt;
    }
}

// An absent property reads as 0, which the callers below take as natural alignment, no vertical
// refit and no extra spacing.
int IntProperty(const cxd_PersistentObject& object, int id)
{
    const cxd_Node node = object.GetProperty(id);
    return node.IsEmpty() ? 0 : node.GetInt32Value();
}

bool BoolProperty(const cxd_PersistentObject& object, int id)
{
    const cxd_Node node = object.GetProperty(id);
    return !node.IsEmpty() && node.GetBoolValue();
}

// An absent property and a null value both give a null QString, so callers cannot tell them from
// empty text.
QString StringProperty(const cxd_PersistentObject& object, int id)
{
    const cxd_Node node = object.GetProperty(id);
    const cf_AutoRef<QString> value = node.IsEmpty() ? cf_AutoRef<QString>() : node.GetStringValue();
    return value ? *value : QString();
}

} // namespace

HORef<SSite> cxd_TitleTextSiteImporter::Import(const cxd_PersistentObject& site,
                                               const cxd_PersistentObject& layer,
                                               const cxd_PersistentObject& face, const cxd_PersistentObject&,
                                               const HORef<SPanel>& panel, int units)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(!site.IsType(cxd_XmlId::kSiteTag));
        HORef<SSite> result = ImportAsBodyText(site, layer, face, panel, units);
        CF_FAIL_IF(!result || !SetSitePropertiesForLayer(*result, layer));
        // The panel can be used without a check here because ImportAsBodyText has already refused
        // a null one.
        panel->GetSiteList().push_back(result);
        return result;
    });
}

HORef<SSite> cxd_TitleTextSiteImporter::ImportAsBodyText(const cxd_PersistentObject& site,
                                                         const cxd_PersistentObject& layer,
                                                         const cxd_PersistentObject& face,
                                                         const HORef<SPanel>& panel, int units)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(site.IsEmpty() || face.IsEmpty() || layer.IsEmpty() || !panel || units == 0);
        cxd_PersistentObject resource;
        // The call returns the type and fills in the resource, and the rest of the conversion
        // needs the resource, so an empty one fails as well.
        CF_FAIL_IF(cxd_SiteType::GetSitesResourceAndType(site, resource).isEmpty() || resource.IsEmpty());
        HORef<SSite> result = mw_SiteFactory::ConstructBodyTextSite();
        auto* bodyText = dynamic_cast<SSiteBodyText*>(result.get());
        CF_FAIL_IF(!bodyText);
        Placement placement;
        CF_FAIL_IF(
            !ConvertSitePlacement(placement, panel, site, face, units, int(cxd_Importer::kLayoutUnits)));
        // The placement has to be set before AestheticlyAdjust, which chooses its way of fitting
        // by the placement's type.
        bodyText->SetPlacement(placement);
        const std::optional<ds_ImportedText::Formats> formats = ConstructBodyTextAttributes(site, resource);
        CF_FAIL_IF(!formats);
        bodyText->SetAttributedText(pf::AttributedString(StringProperty(resource, cxd_PropertyId::kTextId),
                                                         formats->characters, formats->paragraphs));
        CF_FAIL_IF(!ConvertMergeProperties(*result, site));
        CF_FAIL_IF(!AestheticlyAdjust(*result, site, resource));
        return result;
    });
}

std::optional<ds_ImportedText::Formats>
cxd_TitleTextSiteImporter::ConstructBodyTextAttributes(const cxd_PersistentObject& site,
                                                       const cxd_PersistentObject& resource)
{
    using Result = std::optional<ds_ImportedText::Formats>;
    return CF_GUARDED(Result(), [&] {
        CF_FAIL_IF(!site.IsType(cxd_XmlId::kSiteTag) || !resource.IsType(cxd_XmlId::kTextObjTag));
        ds_ImportedText::Formats formats;
        formats.characters.setFontUnderline(BoolProperty(resource, cxd_PropertyId::kUnderlineId));
        const std::optional<Qt::Alignment> alignment =
            ParagraphAlignment(IntProperty(resource, cxd_PropertyId::kHorizontalalignmentId));
        CF_FAIL_IF(!alignment);

        const cxd_Node effect = site.GetProperty(cxd_PropertyId::kColoreffectidId);
        const cf_AutoRef<QString> effectId =
            effect.IsEmpty() ? cf_AutoRef<QString>() : effect.GetStringValue();
        // The effect id is required: a site without one fails instead of falling back to black.
        CF_FAIL_IF(!effectId);
        QColor color = Qt::black;
        // With an effect other than the custom one the text stays black and gets no stroke, and
        // the colour table is not read.
        if (effectId->compare(QLatin1StringView(cxd_EffectId::ID_COLOREFFECT_CUSTOM), Qt::CaseInsensitive) ==
            0) {
            const cxd_Node tableNode = site.GetProperty(cxd_PropertyId::kCustomcolortableId);
            const cf_AutoRef<QList<QColor>> table =
                tableNode.IsEmpty() ? cf_AutoRef<QList<QColor>>() : tableNode.GetColorTableValue();
            // Position 3 is read below, so the table needs at least 4 colours.
            CF_FAIL_IF(!table || table->size() <= kStrokeColor);
            color = table->at(kTextColor);
            // A fully transparent stroke colour means no stroke, so neither width nor colour is
            // set.
            if (std::abs(table->at(kStrokeColor).alphaF()) > 0) {
                pf::TextAttributes::setStrokeWidth(formats.characters, kStrokeWidth);
                pf::TextAttributes::setStrokeColor(formats.characters, table->at(kStrokeColor));
            }
        }
        formats.characters.setForeground(color);
        formats.paragraphs.setAlignment(*alignment);
        pf::TextAttributes::setLineBreakMode(formats.paragraphs,
                                             BoolProperty(resource, cxd_PropertyId::kWordwrapId)
                                                 ? pf::TextAttributes::LineBreakMode::WordWrapping
                                                 : pf::TextAttributes::LineBreakMode::CharWrapping);
        const cxd_Node size = resource.GetProperty(cxd_PropertyId::kPointsizeId);
        // Three quarters of the stored size, rounded to a whole number: 32 gives 24, and 14 gives
        // 10.5 and so 11.
        const float pointSize = std::round((size.IsEmpty() ? 0.0f : size.GetFloatValue()) * 0.75f);
        const std::optional<QFont> font =
            ds_ImportedText::ConstructFont(StringProperty(resource, cxd_PropertyId::kFontnameId),
                                           qreal(pointSize), BoolProperty(resource, cxd_PropertyId::kBoldId),
                                           BoolProperty(resource, cxd_PropertyId::kItalicId));
        CF_FAIL_IF(!font);
        formats.characters.setFont(*font, QTextCharFormat::FontPropertiesSpecifiedOnly);
        return Result(formats);
    });
}

bool cxd_TitleTextSiteImporter::ConvertMergeProperties(SSite& bodyText, const cxd_PersistentObject& site)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(site.IsEmpty());
        const auto [mergeClass, name] = cxd_SiteType::GetSiteMergeClass(site);
        // A site without a merge class is left without the property, and the conversion still
        // succeeds.
        if (mergeClass != cxd_SiteType::kMergeNone)
            bodyText.SetExPropertyWithOptions(
                QString::fromLatin1(cxd_ExPropertyKey::kImportMergeFieldTypeKey), name,
                mw_ExPropertyContainer::kSavedInDocument);
        return true;
    });
}

bool cxd_TitleTextSiteImporter::AestheticlyAdjust(SSite& bodyText, const cxd_PersistentObject& site,
                                                  const cxd_PersistentObject& resource)
{
    return CF_GUARDED(false, [&] {
        auto* text = dynamic_cast<SSiteBodyText*>(&bodyText);
        CF_FAIL_IF(!text || !site.IsType(cxd_XmlId::kSiteTag) || !resource.IsType(cxd_XmlId::kTextObjTag));
        switch (text->GetSiteStruct().placement.type) {
        case Placement::kClockwiseArc:
        case Placement::kCounterclockwiseArc:
            // On an arc the text is made to fit by its font size alone; the placement is not
            // touched here.
            ds_ImportedText::ShrinkFontToFit(*text);
            return true;
        case Placement::kRectangle:
            return AestheticlyAdjustForRectPlacement(*text, resource);
        default:
            // A placement that is neither an arc nor a rectangle fails, and Import then returns
            // null.
            CF_FAIL();
        }
    });
}

bool cxd_TitleTextSiteImporter::AestheticlyAdjustForRectPlacement(SSiteBodyText& bodyText,
                                                                  const cxd_PersistentObject& resource)
{
    return CF_GUARDED(false, [&] {
        // The fit returns the placement as it was beforehand. Both shifts below are measured
        // against it, so it has to be kept.
        const Placement before = ds_ImportedText::FitFrameToText(bodyText);
        const int horizontal = IntProperty(resource, cxd_PropertyId::kHorizontalalignmentId);
        if (horizontal == 1 || horizontal == 2) {
            const Placement& now = bodyText.GetSiteStruct().placement;
            const double dx = 0.5 * (double(now.length) - double(before.length));
            bodyText.SetPivot(ds_ImportedText::ShiftedPivot(before, now.pivot, dx, 0));
        }
        const int vertical = IntProperty(resource, cxd_PropertyId::kVerticalalignmentId);
        // With value 0 the breadth stays as the fit left it; other values set it to the least
        // height that holds the text.
        if (vertical != 0) {
            // Copied only now, after the pivot may have moved horizontally, so that writing the
            // placement back keeps that move.
            Placement placement = bodyText.GetSiteStruct().placement;
            placement.breadth = ds_ImportedText::PlacementLength(bodyText.MinHeightToFit());
            const double dy =
                (vertical == 3 ? 0.0 : 0.5) * (double(placement.breadth) - double(before.breadth));
            placement.pivot = ds_ImportedText::ShiftedPivot(before, placement.pivot, 0, dy);
            bodyText.SetPlacement(placement);
        }
        return true;
    });
}

bool cxd_TitleTextSiteImporter::ConvertModifiers(SSite& site, const cxd_PersistentObject& object,
                                                 const cxd_PersistentObject& resource)
{
    return CF_GUARDED(false, [&] {
        // The base conversion runs first, and its failure ends this one before any bits are added.
        CF_FAIL_IF(!cxd_SiteImporter::ConvertModifiers(site, object, resource));
        struct Flag
        {
            int property;
            uint16_t bits;
        };
        // No two entries share a bit, and bold sets two of them, 0x04 and 0x08. The bits 0x02,
        // 0x1000 and 0x2000 are absent because the spacing checks below set them.
        static constexpr Flag kFlags[] = {
            {cxd_PropertyId::kItalicId, 0x10},        {cxd_PropertyId::kTiltedId, 0x20},
            {cxd_PropertyId::kWackyId, 0x40},         {cxd_PropertyId::kStaggeredId, 0x100},
            {cxd_PropertyId::kBoldId, 0x0C},          {cxd_PropertyId::kCutoutId, 0x400},
            {cxd_PropertyId::kWordwrapId, 0x800},     {cxd_PropertyId::kVerticalorientationId, 0x4000},
            {cxd_PropertyId::kKeepinframeId, 0x8000},
        };
        uint16_t modifiers = 0;
        for (const Flag& flag : kFlags)
            if (BoolProperty(resource, flag.property))
                modifiers |= flag.bits;
        const int letterSpacing = IntProperty(resource, cxd_PropertyId::kExtraletterspacingId);
        // The two limits add up: a letter spacing of 25 sets nothing, 30 sets 0x02, and 60 sets
        // both bits, 0x1002.
        if (letterSpacing >= 26)
            modifiers |= 0x02;
        if (letterSpacing >= 51)
            modifiers |= 0x1000;
        if (IntProperty(resource, cxd_PropertyId::kExtralinespacingId) >= 50)
            modifiers |= 0x2000;
        // Bits are only added, so those already in the record survive and a false property clears
        // nothing: 0x0001 with bold becomes 0x000D.
        site.GetSiteStruct().modifiers |= modifiers;
        return true;
    });
}
