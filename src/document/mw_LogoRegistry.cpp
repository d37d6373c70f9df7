/*
 * Builds the brand items from per-panel definitions and puts them on a document's panels. Adding
 * to a document first checks that some panel qualifies, then for each panel with definitions makes
 * the sites, fits a lone existing site into the logo slot and inserts the new ones. All positions
 * come from placementForLogoType(), which recomputes the whole stack for each slot, so the slots
 * agree without shared state. The configuration is the only state kept: it is read from the bundle
 * on first need unless setConfiguration() came earlier. The type mark put on each site is what the
 * lookups at the end search for.
 */
#include "document/mw_LogoRegistry.h"

#include <algorithm>
#include <cmath>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteKeys.h"
#include "foundation/CReportError.h"
#include "foundation/mat_Geometry.h"
#include "model/SSiteBodyText.h"
#include "persistence/col_ResourceRegistry.h"
#include "platform/AttributedString.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

namespace {

using namespace mw_SiteKeys;

// Least heights of the slots, 1/256 inch, by item type 1 to 5.
constexpr double kMinimumHeight[] = {0, 40, 25, 40, 50, 40};
// Heights of the slots of types 1 to 4 in hundredths of the panel's height.
constexpr double kHeightPercent[] = {0, 2, 4, 3, 20};

// Converts a definition given in inches to whole units of 1/256 inch: 0.25 becomes 64. A missing
// key gives 0.
double inches(const QVariantMap& definitions, const char* key)
{
    return std::round(definitions.value(QLatin1StringView(key)).toDouble() * 256.0);
}

// The type indexes kMinimumHeight directly, so it must lie between 0 and 5.
double raised(double height, int type)
{
    return height > kMinimumHeight[type] ? height : kMinimumHeight[type];
}

int16_t toInt16(double value)
{
    // Drops the fraction, then wraps to 16 bits: 40000 becomes -25536. The step through int32_t
    // matters because converting a double straight to a type too small for it is undefined.
    return int16_t(int32_t(value));
}

} // namespace

mw_LogoRegistry& mw_LogoRegistry::sharedInstance()
{
    static mw_LogoRegistry registry;
    return registry;
}

void mw_LogoRegistry::setConfiguration(const QVariant& logoConfigurationInfo, const QString& resourceFolder)
{
    mConfiguration = logoConfigurationInfo;
    mResourceFolder = resourceFolder;
    // Marks the configuration as loaded so that a later lookup does not replace these values with
    // the bundle's.
    mLoaded = true;
}

void mw_LogoRegistry::loadBundleConfiguration() const
{
    if (mLoaded)
        return;
    // Set before reading, so a missing or unreadable file is not tried again on every lookup. The
    // resource folder is set even then.
    mLoaded = true;
    const pf::Bundle& bundle = pf::Bundle::main();
    mResourceFolder = bundle.resourcesPath();
    const QString file =
        bundle.pathForResource(QStringLiteral("UserInterfaceConfiguration"), QStringLiteral("plist"));
    if (file.isEmpty())
        return;
    const std::optional<QVariant> configuration = pf::PropertyList::readFile(file);
    if (configuration && configuration->typeId() == QMetaType::QVariantMap)
        mConfiguration = configuration->toMap().value(QLatin1StringView(kLogoConfigurationInfoKey));
}

QVariantMap mw_LogoRegistry::logosDefinitionsForPanelResourceId(const QString& id) const
{
    loadBundleConfiguration();
    if (mConfiguration.typeId() != QMetaType::QVariantMap) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    // An unknown id, or an entry that is not a dictionary, ends as an empty map, which callers
    // take as "no logos here".
    return mConfiguration.toMap().value(id).toMap();
}

QVariantMap mw_LogoRegistry::logosDefinitionsForPanel(const mw_Panel* panel) const
{
    if (!panel)
        return {};
    const QString id = panel->name();
    return id.isEmpty() ? QVariantMap() : logosDefinitionsForPanelResourceId(id);
}

bool mw_LogoRegistry::shouldAddLogosToDocument(const mw_Document* document) const
{
    if (!document) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return std::any_of(document->panels().begin(), document->panels().end(), [&](const auto& panel) {
        // The site count comes first, so panels that already hold two or more sites cost no
        // lookup.
        return panel->sites().size() < 2 && !logosDefinitionsForPanel(panel.get()).isEmpty();
    });
}

bool mw_LogoRegistry::addLogosToDocument(mw_Document* document, mw_ModelWriteKey key)
{
    // The site count only decides whether the document as a whole qualifies. The loop below goes
    // by definitions alone, so once one panel qualifies, a fuller panel with definitions gets the
    // items too.
    if (!shouldAddLogosToDocument(document)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    bool added = false;
    for (const auto& panel : document->panels()) {
        const QVariantMap definitions = logosDefinitionsForPanel(panel.get());
        if (definitions.isEmpty() || !addLogosToPanel(key, panel.get(), definitions))
            continue;
        panel->setThumbnail(QImage()); // rendered again on demand
        added = true;
    }
    return added;
}

// Returns true once panel and definitions are given, even if no item could be made.
bool mw_LogoRegistry::addLogosToPanel(mw_ModelWriteKey key, mw_Panel* panel, const QVariantMap& definitions)
{
    if (!panel || definitions.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const mw_SiteList items = createLogoItemsForPanel(key, panel, definitions);
    // Tested before the new items go in, since they would change the count. An empty panel just
    // receives the items, and one with several sites keeps them as they are.
    if (panel->sites().size() == 1) {
        const std::shared_ptr<mw_Site> own = panel->sites().front();
        std::shared_ptr<mw_Placement> slot = placementForLogoType(kLogo, panel, definitions);
        if (slot) {
            const QSizeF size = own->placement()->size();
            const QSizeF room = slot->size();
            // One factor serves both sides, so the site keeps its proportions within the slot
            // instead of being stretched to fill it.
            const float scale = mat_Geometry::UniformScalef(float(size.width()), float(size.height()),
                                                            float(room.width()), float(room.height()));
            slot->setSize(size * double(scale));
            own->setPlacement(slot);
            // With this mark siteForLogoType(kLogo, ...) finds the panel's own site, although it
            // was not created here.
            own->setExProperty(key, QLatin1StringView(kExPropertySiteLogoItemTypeKey), int(kLogo), 1);
        } else {
            CReportError::ReportError(__FILE__, __LINE__);
        }
    }
    for (const auto& item : items)
        panel->insertSite(item, 0);
    return true;
}

mw_SiteList mw_LogoRegistry::createLogoItemsForPanel(mw_ModelWriteKey key, const mw_Panel* panel,
                                                     const QVariantMap& definitions) const
{
    mw_SiteList items;
    if (!panel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return items;
    }
    // Types 3 and 4 are not made here, yet their slots still take up room in the stack that
    // placementForLogoType() computes.
    for (int type : {kCollectionLogo, kProductName, kCopyright}) {
        if (std::shared_ptr<mw_Site> item = createSiteForLogoItem(key, type, panel, definitions))
            items.push_back(std::move(item));
        else
            CReportError::ReportError(__FILE__, __LINE__);
    }
    return items;
}

std::shared_ptr<mw_Site> mw_LogoRegistry::createSiteForLogoItem(mw_ModelWriteKey key, int type, const mw_Panel* panel,
                                                                const QVariantMap& definitions) const
{
    switch (type) {
    case kCopyright:
        return createCopyrightSite(key, panel, definitions);
    case kProductName:
        return createGraphicSite(key, type, kProductNameGraphic, panel, definitions);
    case kCollectionLogo:
        return createGraphicSite(key, type, kLogoGraphic, panel, definitions);
    case kCreatedBy:
    case kLogo:
        // No site is built for these two, and that is not an error in itself: the logo slot is
        // filled by the panel's own single site in addLogosToPanel().
        return nullptr;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
}

std::shared_ptr<mw_Site> mw_LogoRegistry::createGraphicSite(mw_ModelWriteKey writeKey, int type, const char* key, const mw_Panel* panel,
                                                            const QVariantMap& definitions) const
{
    const QString relative = definitions.value(QLatin1StringView(key)).toString();
    if (relative.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    // The definitions come from the caller, so nothing guarantees that the resource folder has
    // been read yet.
    loadBundleConfiguration();
    const QString file = QDir(mResourceFolder).filePath(relative);
    QVariantMap info = col_ResourceRegistry::sharedResourceRegistry().cacheResourceForGraphicFile(file);
    // The site is built from this map, so an incomplete answer from the cache is refused before
    // any placement or site is made.
    for (const char* needed : {kSitePropertyGraphicUUIDKey, kSitePropertyGraphicPathKey,
                               kSitePropertyOriginalPathKey, kSitePropertyGraphicCrcKey}) {
        if (!info.contains(QLatin1StringView(needed))) {
            CReportError::ReportError(__FILE__, __LINE__);
            return nullptr;
        }
    }
    const std::shared_ptr<mw_Placement> placement = placementForLogoType(type, panel, definitions);
    if (!placement)
        return nullptr;
    info.insert(QLatin1StringView(kSitePropertyAlignmentKey), 255);
    // The name is the original file's name without its folder, for example "logo.eps" for
    // "/res/art/logo.eps".
    info.insert(QLatin1StringView(kSitePropertyGraphicNameKey),
                QFileInfo(info.value(QLatin1StringView(kSitePropertyOriginalPathKey)).toString()).fileName());
    std::shared_ptr<mw_Site> site = mw_Site::siteWithParameters({mw_Site::kGraphic, 0, placement, info});
    // The type is checked as well as the pointer, so a site of another kind never gets the logo
    // mark.
    if (!site || site->siteType() != mw_Site::kGraphic) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    site->setExProperty(writeKey, QLatin1StringView(kExPropertySiteLogoItemTypeKey), type, 1);
    return site;
}

std::shared_ptr<mw_Site> mw_LogoRegistry::createCopyrightSite(mw_ModelWriteKey key, const mw_Panel* panel,
                                                              const QVariantMap& definitions) const
{
    QString text = definitions.value(QLatin1StringView(kCopyrightTextFormat)).toString();
    if (text.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    // The format takes the year as its one argument ("%@", or "%1").
    const QString year = QString::number(QDate::currentDate().year());
    // Every "%@" is replaced; without one, arg() fills the lowest-numbered marker. The year goes
    // in as ordinary text, so it stays that of the day the site was made.
    text =
        text.contains(QLatin1StringView("%@")) ? text.replace(QLatin1StringView("%@"), year) : text.arg(year);
    QTextCharFormat characters = SSiteBodyText::DefaultAttributes();
    characters.setFontPointSize(kDefaultCopyrightTextFontSize);
    QTextBlockFormat paragraph;
    paragraph.setAlignment(Qt::AlignHCenter);
    const std::shared_ptr<mw_Placement> placement = placementForLogoType(kCopyright, panel, definitions);
    if (!placement)
        return nullptr;
    mw_SiteParameters parameters{mw_Site::kBodyText, 0, placement, {}};
    parameters.extra.insert(QLatin1StringView(kSitePropertyAlignmentKey), 255);
    parameters.extra.insert(QLatin1StringView(kSitePropertyFormattedTextKey),
                            QVariant::fromValue(pf::AttributedString(text, characters, paragraph)));
    std::shared_ptr<mw_Site> site = mw_Site::siteWithParameters(parameters);
    if (!site || site->siteType() != mw_Site::kBodyText) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    site->setExProperty(key, QLatin1StringView(kExPropertySiteLogoItemTypeKey), int(kCopyright), 1);
    return site;
}

// Slots 1 to 4 are stacked upwards from the bottom margin, and slot 5 takes a place in what is
// left above them. An unknown type gives a zero-sized placement at the origin, not null.
std::shared_ptr<mw_Placement> mw_LogoRegistry::placementForLogoType(int type, const mw_Panel* panel,
                                                                    const QVariantMap& definitions) const
{
    if (!panel || definitions.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    const QSizeF face = panel->faceDimensions();
    const double W = face.width();
    const double H = face.height();
    const double T = inches(definitions, kTopMarginKey);
    const double B = inches(definitions, kBottomMarginKey);
    const double S = inches(definitions, kVerticalStrideMinKey);
    // The gap between slots is the configured minimum or 1% of the panel's height, whichever is
    // larger.
    const double stride = S > H / 100 ? S : H / 100;
    double heights[5] = {};
    // With H = 2000 the heights are 40, 80, 60 and 400. On a small panel the minimums take over: H
    // = 500 would give 10 for type 1, which is raised to 40.
    for (int k = 1; k <= 4; ++k)
        heights[k] = raised(kHeightPercent[k] * H / 100, k);

    QPointF centre;
    QSizeF size;
    if (type >= kCopyright && type <= kLogo) {
        // y starts at the bottom margin and moves up past each lower slot and its gap, ending at
        // the lower edge of the wanted slot. With H = 2000, B = 100 and a stride of 20, type 2
        // starts at 1900 - (40 + 20) = 1840, and its centre is 1840 - 80 / 2 = 1800.
        double y = H - B;
        for (int k = 1; k < type; ++k)
            y -= heights[k] + stride;
        centre = QPointF(W / 2, y - heights[type] / 2);
        const double widths[] = {0, W, W / 5, W, W / 4};
        size = QSizeF(widths[type], heights[type]);
    } else if (type == kCollectionLogo) {
        // room is the y just above slot 4 and its gap. With the same numbers it is 1900 - 580 - 80
        // = 1240.
        const double room = H - B - (heights[1] + heights[2] + heights[3] + heights[4]) - 4 * stride;
        // The height is the space under the top margin, but at most 15% of the panel. With T = 100
        // that is min(1140, 300) = 300. The minimum height applied next wins even when less space
        // is left.
        double height = std::min(room - T, 15 * H / 100);
        height = height > kMinimumHeight[kCollectionLogo] ? height : kMinimumHeight[kCollectionLogo];
        // Centred on the panel unless the slot would then reach down into the stack. Here min(1240
        // - 150, 1000) keeps it at the middle, 1000; with less room the first value wins and moves
        // it up.
        centre = QPointF(W / 2, std::min(room - height / 2, H / 2));
        size = QSizeF(W / 5, height);
    }
    std::shared_ptr<mw_Placement> placement = mw_Placement::defaultPlacement();
    // The default record is edited and written back whole, so fields not set here keep their
    // default values.
    Placement record = placement->placement();
    if (!size.isEmpty()) {
        // The pivot is the slot's centre. It is computed in panel coordinates, while the record
        // holds legacy ones.
        const QPointF pivot = panel->transformPointFromPanelToLegacyPanel(centre);
        record.pivot = {toInt16(pivot.x()), toInt16(pivot.y())};
        // Lengths lose their fraction: 200.8 is stored as 200.
        record.length = uint16_t(uint32_t(size.width()));
        record.breadth = uint16_t(uint32_t(size.height()));
    } else {
        record.pivot = {0, 0};
        record.length = 0;
        record.breadth = 0;
    }
    placement->setPlacement(record);
    return placement;
}

mw_SiteList mw_LogoRegistry::logoItemsOnPanel(const mw_Panel* panel)
{
    mw_SiteList items;
    if (!panel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return items;
    }
    // Any valid value of the property counts as a mark, so the panel's own site fitted into the
    // logo slot is listed too.
    for (const auto& site : panel->sites())
        if (site->valueForUndefinedKey(QLatin1StringView(kExPropertySiteLogoItemTypeKey)).isValid())
            items.push_back(site);
    return items;
}

std::shared_ptr<mw_Site> mw_LogoRegistry::siteForLogoType(int type, const mw_Panel* panel)
{
    // The first match in the panel's site order wins. A null panel is reported by
    // logoItemsOnPanel() and ends in a null result, as does a type that is not on the panel.
    for (const auto& site : logoItemsOnPanel(panel))
        if (site->valueForUndefinedKey(QLatin1StringView(kExPropertySiteLogoItemTypeKey)).toInt() == type)
            return site;
    return nullptr;
}
