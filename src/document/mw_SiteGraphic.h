#pragma once

#include <memory>

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include "document/mw_GraphicContent.h"
#include "document/mw_Site.h"

// The site of a placed picture (site type 1): clip art linked by its path inside the graphics
// collection, or a user's picture copied into the cache of embedded graphics. Parameters it reads
// beside the base's: "graphicPath", "graphicName", "contentType" (1 or 2), "alignment", and for a
// user graphic "originalPath", "graphicCrc", "graphicUuid".
class mw_SiteGraphic : public mw_Site
{
    Q_OBJECT
    Q_PROPERTY(QString relativePath READ relativePath)
    Q_PROPERTY(QString originalPath READ originalPath)
    Q_PROPERTY(bool isUserGraphic READ isUserGraphic)

public:
    explicit mw_SiteGraphic(const HORef<SSite>& site);
    ~mw_SiteGraphic() override;

    // The model site for parameters of type 1 (or 6, the photo frame's frame graphic); empty (reported)
    // for another type, a content type other than 1 or 2, or a file that is no placeable graphic.
    [[nodiscard]] static HORef<SSite> createSSiteWithParameters(const mw_SiteParameters& parameters);

    [[nodiscard]] static bool isSupportImageFile(const QString& path);
    // A site for the file: linked when it lies inside the graphics collection, a cached copy otherwise.
    [[nodiscard]] static std::shared_ptr<mw_SiteGraphic> graphicSiteWithFile(const QString& path);
    // Links the collection file at the relative path; null (reported) for a missing, extensionless,
    // absent or unsupported file.
    [[nodiscard]] static std::shared_ptr<mw_SiteGraphic>
    graphicSiteWithLinkOfFile(const QString& relativePath);
    [[nodiscard]] static std::shared_ptr<mw_SiteGraphic> graphicSiteWithContentOfFile(const QString& path);
    [[nodiscard]] static std::shared_ptr<mw_SiteGraphic> graphicSiteWithImage(const QImage& image);
    // A user graphic from the embedded-graphic cache's resource information ("graphicUuid",
    // "graphicPath", "originalPath", "graphicCrc", all required).
    [[nodiscard]] static std::shared_ptr<mw_SiteGraphic> graphicSiteWithResourceInfo(const QVariantMap& info);
    // The picture's upright pixel size, or for an EPS or PDF graphic its size in points; invalid when
    // the file tells neither.
    [[nodiscard]] static QSizeF pictureSize(const QString& path);
    // The four-inch square, shaped to the picture's aspect ratio with its longer side 1024 units; null
    // (reported) when the picture reports a zero side.
    [[nodiscard]] static std::shared_ptr<mw_Placement> placementFittedToPicture(const QString& path);

    [[nodiscard]] const QByteArray& content() { return mContent.content(modelSite()); }
    [[nodiscard]] int contentType() const override { return mContent.contentType(modelSite()); }
    [[nodiscard]] QString siteTypeDescription() const override;
    // The graphic's name.
    [[nodiscard]] QString siteValueDescription() const override;
    [[nodiscard]] QString relativePath() const { return mw_GraphicRecord::relativePath(modelSite()); }
    [[nodiscard]] QString originalPath() const { return mw_GraphicRecord::originalPath(modelSite()); }
    [[nodiscard]] bool isUserGraphic() const { return mw_GraphicRecord::isUserGraphic(modelSite()); }

private:
    mutable mw_GraphicContent mContent{0};
};
