#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QString>

#include "engine/core/Placement.h"
#include "foundation/HORef.h"
#include "persistence/corvane/cxd_PersistentObject.h"

class cxd_Document;
class dm_MWModel;
class SPanel;
class SSite;

// Converts one site of a sibling product's document into a native site that it appends to the panel.
// The base holds the conversions every kind shares: alignment, shape effects, layer properties and
// placements. One importer serves one site; it owns neither the document nor the project.
class cxd_SiteImporter
{
public:
    // The importer for the site's kind (the unsupported importer for kinds without one).
    [[nodiscard]] static std::unique_ptr<cxd_SiteImporter> Create(const cxd_PersistentObject& site,
                                                                  const cxd_Document& document,
                                                                  dm_MWModel& model,
                                                                  const QString& graphicsFolder);

    // Imports the site with the importer of its kind; a site left out is noted for the person who opens
    // the converted document.
    static HORef<SSite>
    ImportWithImporterOfKind(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                             const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                             const HORef<SPanel>& panel, int units, const cxd_Document& document,
                             dm_MWModel& model, const QString& graphicsFolder);

    cxd_SiteImporter(int siteType, const cxd_Document& document, dm_MWModel& model,
                     const QString& graphicsFolder)
        : mSiteType(siteType), mDocument(document), mModel(model), mGraphicsFolder(graphicsFolder)
    {}
    cxd_SiteImporter(const cxd_SiteImporter&) = delete;
    cxd_SiteImporter& operator=(const cxd_SiteImporter&) = delete;
    virtual ~cxd_SiteImporter();

    // The new site, appended to the panel; empty when the site cannot be converted.
    virtual HORef<SSite> Import(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                                const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                                const HORef<SPanel>& panel, int units) = 0;
    // Sets modifier bit 0x8000 for placement types with bit 0x4000.
    virtual bool ConvertModifiers(SSite& site, const cxd_PersistentObject& object,
                                  const cxd_PersistentObject& resource);
    // The native alignment byte (high nibble horizontal, low vertical); 255 when it cannot be told.
    virtual uint8_t ConvertAlignment(const cxd_PersistentObject& object,
                                     const cxd_PersistentObject& resource);
    virtual bool ConvertShapeEffects(SSite& site, const cxd_PersistentObject& object);
    virtual bool ConvertColorEffects(SSite& site, const cxd_PersistentObject& object);

    [[nodiscard]] int GetSiteType() const { return mSiteType; }

    // A locked layer (or one of locked sites) makes its sites not alterable; an invisible or hidden
    // layer hides them.
    static bool SetSitePropertiesForLayer(SSite& site, const cxd_PersistentObject& layer);
    // True when the face's document uses the traversal convention of the identifier.
    static bool IsDocTraversal(const cxd_PersistentObject& face, const QString& traversal);
    // The site's placement in layout units, as a rectangle or an arc by its placement type.
    static bool ConvertSitePlacement(Placement& placement, const HORef<SPanel>& panel,
                                     const cxd_PersistentObject& site, const cxd_PersistentObject& face,
                                     int sourceUnits, int targetUnits);
    static bool ConvertSiteRectPlacement(Placement& placement, const HORef<SPanel>& panel,
                                         const cxd_PersistentObject& site, const cxd_PersistentObject& face,
                                         int sourceUnits, int targetUnits);
    static bool ConvertSiteArcPlacement(Placement& placement, const HORef<SPanel>& panel,
                                        const cxd_PersistentObject& site, const cxd_PersistentObject& face,
                                        int sourceUnits, int targetUnits, uint8_t arcType);

    // Bits of a site's "placementtype".
    static constexpr uint16_t kConvertedPlacement = 0x8000;
    static constexpr uint16_t kModifierPlacement = 0x4000;
    static constexpr uint16_t kShapeEffectPlacement = 0x1000;
    static constexpr uint16_t kPlacementShapeMask = 0x000F;

protected:
    // The site's "placementtype", with kConvertedPlacement required (false without it).
    static bool PlacementType(const cxd_PersistentObject& object, uint16_t& type);
    // Converted lengths and angles of the placements.
    static int32_t Convert(double value, int sourceUnits, int targetUnits);
    static uint16_t Angle(double radians);
    // A face's offset when its document gives site positions relative to the canvas; else 0.
    static void FaceOffset(const cxd_PersistentObject& face, int32_t& x, int32_t& y);
    static uint16_t ClampLength(int64_t length);
    static int16_t ClampCoordinate(int64_t coordinate);

    int mSiteType;
    const cxd_Document& mDocument;
    dm_MWModel& mModel;
    QString mGraphicsFolder;
};

// The importer of each site kind; kinds without a row get the unsupported importer.
class cxd_SiteImporterFactories
{
public:
    using Construct = std::unique_ptr<cxd_SiteImporter> (*)(int siteType, const cxd_Document& document,
                                                            dm_MWModel& model, const QString& graphicsFolder);
    struct ImporterFactory
    {
        Construct construct;
        int siteType;

        [[nodiscard]] std::unique_ptr<cxd_SiteImporter>
        Create(const cxd_Document& document, dm_MWModel& model, const QString& graphicsFolder, int type) const
        {
            return construct(type, document, model, graphicsFolder);
        }
    };

    [[nodiscard]] static ImporterFactory Find(int siteType);

    static const std::array<ImporterFactory, 12> sImporterFactories;
};
