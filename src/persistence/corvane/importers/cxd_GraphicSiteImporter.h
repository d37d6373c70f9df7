#pragma once

#include <optional>

#include "persistence/corvane/cxd_SiteImporter.h"
#include "persistence/corvane/importers/cxd_SiteCreationParameters.h"

// Converts graphic sites (clip art, photos, photo graphics) into graphic sites linking the clip-art
// folder's file; the subclasses make backgrounds, basic shapes, fills and symbols of the same.
class cxd_GraphicSiteImporter : public cxd_SiteImporter
{
public:
    using cxd_SiteImporter::cxd_SiteImporter;

    HORef<SSite> Import(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                        const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                        const HORef<SPanel>& panel, int units) override;
    // What the site factory needs to make the site: placement, alignment and file, then what the kind
    // of importer adds.
    std::optional<cxd_SiteCreationParameters> GetCreationProperties(const cxd_PersistentObject& site,
                                                                    const cxd_PersistentObject& layer,
                                                                    const cxd_PersistentObject& face,
                                                                    const HORef<SPanel>& panel, int units);

    // The file a document's link ("\"-separated, relative to the clip-art folder) names, as written or
    // with another of the known extensions; empty when there is none inside the folder.
    [[nodiscard]] QString LocateGraphicPathFromCorvaneLink(const QString& link) const;

    // Extensions tried in turn for a link whose file is missing.
    static constexpr const char* kGraphicFileExtensions[] = {"eps", "pdf", "png", "jpg"};

protected:
    // The site type, category and status of the sites the importer makes.
    virtual void SetKindParameters(cxd_SiteCreationParameters& parameters) const;
};

class cxd_GraphicBackgroundImporter : public cxd_GraphicSiteImporter
{
public:
    using cxd_GraphicSiteImporter::cxd_GraphicSiteImporter;

protected:
    void SetKindParameters(cxd_SiteCreationParameters& parameters) const override;
};

class cxd_GraphicBasicShapeImporter : public cxd_GraphicSiteImporter
{
public:
    using cxd_GraphicSiteImporter::cxd_GraphicSiteImporter;

protected:
    void SetKindParameters(cxd_SiteCreationParameters& parameters) const override;
};

class cxd_GraphicFillImporter : public cxd_GraphicSiteImporter
{
public:
    using cxd_GraphicSiteImporter::cxd_GraphicSiteImporter;

protected:
    void SetKindParameters(cxd_SiteCreationParameters& parameters) const override;
};

class cxd_GraphicSymbolImporter : public cxd_GraphicSiteImporter
{
public:
    using cxd_GraphicSiteImporter::cxd_GraphicSiteImporter;

protected:
    void SetKindParameters(cxd_SiteCreationParameters& parameters) const override;
};
