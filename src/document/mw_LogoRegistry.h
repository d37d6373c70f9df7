#pragma once

#include <memory>

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "document/mw_Site.h"

class mw_Document;
class mw_Panel;

// The brand's items on the panels the interface configuration names (typically a card's back): a
// collection logo graphic, a product-name graphic and a copyright line with the current year, stacked
// up from the panel's bottom margin. A panel that holds a single item keeps it, fitted into the logo
// slot. Each added or fitted site is marked with its item type (extensible property "logoItemType",
// saved with the document). Main thread only.
class mw_LogoRegistry
{
public:
    // Definitions keys, per panel name id, under "logoConfigurationInfo" of the interface configuration.
    static constexpr char kLogoConfigurationInfoKey[] = "logoConfigurationInfo";
    static constexpr char kTopMarginKey[] = "topMargin";
    static constexpr char kBottomMarginKey[] = "bottomMargin";
    static constexpr char kVerticalStrideMinKey[] = "verticalStrideMin";
    static constexpr char kLogoGraphic[] = "logoGraphic";
    static constexpr char kProductNameGraphic[] = "productNameGraphic";
    static constexpr char kCopyrightTextFormat[] = "copyrightTextFormat";
    static constexpr char kExPropertySiteLogoItemTypeKey[] = "logoItemType";

    enum LogoItemType
    {
        kCopyright = 1,
        kProductName = 2,
        kCreatedBy = 3,
        kLogo = 4,
        kCollectionLogo = 5,
    };
    static constexpr double kDefaultCopyrightTextFontSize = 8.0;

    static mw_LogoRegistry& sharedInstance();

    // The definitions by panel name id (a dictionary) and the folder their graphic paths are relative
    // to. Until this is called, both come from the bundle's interface configuration and resources.
    void setConfiguration(const QVariant& logoConfigurationInfo, const QString& resourceFolder);

    // Empty when the id has none (and, logged, when there is no configuration).
    [[nodiscard]] QVariantMap logosDefinitionsForPanelResourceId(const QString& id) const;
    [[nodiscard]] QVariantMap logosDefinitionsForPanel(const mw_Panel* panel) const;
    // Whether some panel has definitions and fewer than two sites.
    [[nodiscard]] bool shouldAddLogosToDocument(const mw_Document* document) const;
    // Adds the items to every panel with definitions; true when one panel got them.
    bool addLogosToDocument(mw_Document* document, mw_ModelWriteKey key);
    bool addLogosToPanel(mw_ModelWriteKey key, mw_Panel* panel, const QVariantMap& definitions);
    // The items of types 5, 2 and 1, in that order; an item that cannot be made is left out (logged).
    [[nodiscard]] mw_SiteList createLogoItemsForPanel(mw_ModelWriteKey key, const mw_Panel* panel,
                                                      const QVariantMap& definitions) const;
    [[nodiscard]] std::shared_ptr<mw_Site> createSiteForLogoItem(mw_ModelWriteKey key, int type, const mw_Panel* panel,
                                                                 const QVariantMap& definitions) const;
    // The slot of the type on the panel, in legacy coordinates; null (logged) without panel or definitions.
    [[nodiscard]] std::shared_ptr<mw_Placement> placementForLogoType(int type, const mw_Panel* panel,
                                                                     const QVariantMap& definitions) const;

    [[nodiscard]] static mw_SiteList logoItemsOnPanel(const mw_Panel* panel);
    [[nodiscard]] static std::shared_ptr<mw_Site> siteForLogoType(int type, const mw_Panel* panel);

private:
    void loadBundleConfiguration() const;
    [[nodiscard]] std::shared_ptr<mw_Site> createGraphicSite(mw_ModelWriteKey writeKey, int type, const char* key, const mw_Panel* panel,
                                                             const QVariantMap& definitions) const;
    [[nodiscard]] std::shared_ptr<mw_Site> createCopyrightSite(mw_ModelWriteKey key, const mw_Panel* panel,
                                                               const QVariantMap& definitions) const;

    mutable bool mLoaded = false;
    mutable QVariant mConfiguration;
    mutable QString mResourceFolder;
};
