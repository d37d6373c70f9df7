/*
 * Turns a placeholder site into a body-text site at the end of the panel's site list. Import has
 * ImportAsBodyText build the site: first the placement, then the text with the formats from
 * ConstructBodyTextAttributes, and last AestheticlyAdjust, which measures the text and so needs
 * both in place. The layer's properties are set before the site joins the list, so a failed step
 * returns null without adding it.
 */
#include "persistence/corvane/importers/cxd_PlaceholderSiteImporter.h"

#include <cmath>

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/mw_SiteFactory.h"
#include "persistence/corvane/cxd_Importer.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_XmlId.h"
#include "platform/AttributedString.h"

HORef<SSite> cxd_PlaceholderSiteImporter::Import(const cxd_PersistentObject& site,
                                                 const cxd_PersistentObject& layer,
                                                 const cxd_PersistentObject& face,
                                                 const cxd_PersistentObject&, const HORef<SPanel>& panel,
                                                 int units)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(!site.IsType(cxd_XmlId::kPlaceholderSiteTag));
        HORef<SSite> result = ImportAsBodyText(site, layer, face, panel, units);
        CF_FAIL_IF(!result || !SetSitePropertiesForLayer(*result, layer));
        panel->GetSiteList().push_back(result);
        return result;
    });
}

HORef<SSite> cxd_PlaceholderSiteImporter::ImportAsBodyText(const cxd_PersistentObject& site,
                                                           const cxd_PersistentObject& layer,
                                                           const cxd_PersistentObject& face,
                                                           const HORef<SPanel>& panel, int units)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(site.IsEmpty() || face.IsEmpty() || layer.IsEmpty() || !panel || units == 0);
        HORef<SSite> result = mw_SiteFactory::ConstructBodyTextSite();
        // Casting a null site gives null too, so the check below covers both a failed construction
        // and a site of another class. The pointer only borrows; result keeps the site alive.
        auto* bodyText = dynamic_cast<SSiteBodyText*>(result.get());
        CF_FAIL_IF(!bodyText);
        bodyText->SetIsPlaceholder(true);
        Placement placement;
        CF_FAIL_IF(
            !ConvertSitePlacement(placement, panel, site, face, units, int(cxd_Importer::kLayoutUnits)));
        bodyText->SetPlacement(placement);
        const std::optional<ds_ImportedText::Formats> formats = ConstructBodyTextAttributes(site);
        CF_FAIL_IF(!formats);
        const cxd_Node textNode = site.GetProperty(cxd_PropertyId::kTextId);
        // A missing text property is no failure here: the site simply gets an empty string.
        const cf_AutoRef<QString> text =
            textNode.IsEmpty() ? cf_AutoRef<QString>() : textNode.GetStringValue();
        bodyText->SetAttributedText(
            pf::AttributedString(text ? *text : QString(), formats->characters, formats->paragraphs));
        // A false result drops the whole site, so a placeholder whose placement is not a rectangle
        // ends as a null site.
        CF_FAIL_IF(!AestheticlyAdjust(*result, site));
        return result;
    });
}

std::optional<ds_ImportedText::Formats>
cxd_PlaceholderSiteImporter::ConstructBodyTextAttributes(const cxd_PersistentObject& site)
{
    using Result = std::optional<ds_ImportedText::Formats>;
    return CF_GUARDED(Result(), [&] {
        CF_FAIL_IF(!site.IsType(cxd_XmlId::kPlaceholderSiteTag));
        ds_ImportedText::Formats formats;
        formats.characters.setForeground(QColor(Qt::black));
        formats.paragraphs.setAlignment(Qt::AlignHCenter);
        const cxd_Node nameNode = site.GetProperty(cxd_PropertyId::kFontnameId);
        const cf_AutoRef<QString> name =
            nameNode.IsEmpty() ? cf_AutoRef<QString>() : nameNode.GetStringValue();
        const cxd_Node size = site.GetProperty(cxd_PropertyId::kPointsizeId);
        // Three quarters of the stored size, rounded to a whole number with halves going up: 15
        // gives 11.25 and so 11, 18 gives 13.5 and so 14. A missing size counts as 0.
        const float pointSize = std::round((size.IsEmpty() ? 0.0f : size.GetFloatValue()) * 0.75f);
        const std::optional<QFont> font =
            ds_ImportedText::ConstructFont(name ? *name : QString(), qreal(pointSize), false, false);
        CF_FAIL_IF(!font);
        // With this flag only the properties set explicitly on the font are written, so the font's
        // unset defaults do not end up in the character format.
        formats.characters.setFont(*font, QTextCharFormat::FontPropertiesSpecifiedOnly);
        return Result(formats);
    });
}

bool cxd_PlaceholderSiteImporter::AestheticlyAdjust(SSite& bodyText, const cxd_PersistentObject& site)
{
    return CF_GUARDED(false, [&] {
        auto* text = dynamic_cast<SSiteBodyText*>(&bodyText);
        CF_FAIL_IF(!text || !site.IsType(cxd_XmlId::kPlaceholderSiteTag));
        // Placeholders on arcs are not brought over.
        CF_FAIL_IF(text->GetSiteStruct().placement.type != Placement::kRectangle);
        ds_ImportedText::FitFrameToText(*text);
        // Read after the fit, since fitting can change the frame. Only the breadth is replaced, so
        // the fitted length is kept.
        Placement placement = text->GetSiteStruct().placement;
        placement.breadth = ds_ImportedText::PlacementLength(text->MinHeightToFit());
        text->SetPlacement(placement);
        return true;
    });
}
