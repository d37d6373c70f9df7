#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QVariantMap>

#include "foundation/ns_IndexPathExt.h"
#include "engine/graphics/mw_Graphic.h"

class col_Collection;
class col_GraphicCollectionDataSource;

// Where the clip art lies and how its trees are made: the bundle setting "GraphicCollectionsInfo"
// names the clip-art root (under the shared-support folder), its content folders (frames, borders,
// backgrounds, basic shapes), the basic-shape files, the start-up EPS file, the default photo frame
// and the photo placeholder. Every tree it hands out is new and shares the one graphic data source,
// so all of them share one thumbnail cache. Path conversions are those of the document layer's
// graphic paths; drawing data comes from the model's graphic cache.
class col_GraphicRegistry
{
public:
    static constexpr char kGraphicCollectionsInfoKey[] = "GraphicCollectionsInfo";
    static constexpr char kGraphicsKey[] = "Graphics";
    static constexpr char kFramesKey[] = "Frames";
    static constexpr char kBordersKey[] = "Borders";
    static constexpr char kBackgroundsKey[] = "Backgrounds";
    static constexpr char kBasicShapesKey[] = "BasicShapes";
    static constexpr char kBasicShapeSquareKey[] = "BasicShapeSquareFileName";
    static constexpr char kBasicShapeCircleKey[] = "BasicShapeCircleFileName";
    static constexpr char kBasicShapeTriangleKey[] = "BasicShapeTriangleFileName";
    static constexpr char kPreloadEPSKey[] = "PreloadEPSFileName";
    static constexpr char kDefaultPhotoFrameKey[] = "DefaultPhotoFrame";
    static constexpr char kSystemImagePlacePhotoHereKey[] = "SystemImagePlacePhotoHere";
    static constexpr char kRelativePrefix[] = "[**REL**]";
    // A graphic inside this folder pair is a placeholder.
    static constexpr char kPlaceholderFolder[] = "My Images/Placeholders";

    enum class SystemImage
    {
        PlacePhotoHere = 0,
        Reserved1 = 1,
        Reserved2 = 2,
    };

    // The one registry, reading the bundle's setting when first made.
    static col_GraphicRegistry& sharedRegistry();
    col_GraphicRegistry(QVariantMap collectionInfo, bool designerMode);
    ~col_GraphicRegistry();

    // Paths.
    [[nodiscard]] static QString graphicsPath();
    [[nodiscard]] static QString graphicsPathForContentFolder(const QString& relative);
    [[nodiscard]] static QString relativeToGraphicPathOfPath(const QString& path);
    [[nodiscard]] static QString absolutePathOfPath(const QString& path);
    [[nodiscard]] static QString composeRelativeGraphicPath(const QString& path);
    [[nodiscard]] static QString relativeToGraphicPathWithPrefixOfPath(const QString& path);
    [[nodiscard]] static QString pathWithoutResourceID(const QString& path);
    [[nodiscard]] static QString pathWithoutRelativePrefix(const QString& path);
    [[nodiscard]] static bool isSupportedGraphic(const QString& path);
    [[nodiscard]] static bool isPlaceholderPath(const QString& path);

    // Finding a file in a tree: the index path of the subcollection that holds its folder, and of the
    // item itself (that path extended by the item's index); nullopt when nothing matches.
    [[nodiscard]] static std::optional<ns_IndexPathExt::IndexPath>
    indexPathToCollection(const std::shared_ptr<col_Collection>& collection, const QString& itemPath);
    [[nodiscard]] static std::optional<ns_IndexPathExt::IndexPath>
    indexPathFromItemPath(const QString& itemPath, const std::shared_ptr<col_Collection>& collection);

    [[nodiscard]] const QVariantMap& collectionInfo() const { return mCollectionInfo; }
    void setCollectionInfo(const QVariantMap& info) { mCollectionInfo = info; }
    // Each answers the empty string (reported) when its setting is missing.
    [[nodiscard]] QString basicShapesPath() const;
    [[nodiscard]] QString preloadEPSFilePath() const;
    [[nodiscard]] QString basicShapeSquarePath() const;
    [[nodiscard]] QString basicShapeCirclePath() const;
    [[nodiscard]] QString basicShapeTrianglePath() const;
    [[nodiscard]] QString defaultPhotoFramePath() const;
    // The drawing data of a built-in picture; empty (reported) for the kinds that have none.
    [[nodiscard]] mw_Graphic::ImageData imageOfSystem(SystemImage kind) const;

    // New roots; null (reported) when the folder or its setting is missing.
    [[nodiscard]] std::shared_ptr<col_Collection> createCollectionForPath(const QString& path,
                                                                          const QString& name);
    [[nodiscard]] std::shared_ptr<col_Collection> createCollectionForContentFolder(const QString& folder,
                                                                                   const QString& name);
    [[nodiscard]] std::shared_ptr<col_Collection> graphicsCollection();
    [[nodiscard]] std::shared_ptr<col_Collection> backgroundsCollection();
    [[nodiscard]] std::shared_ptr<col_Collection> basicShapesCollection();
    [[nodiscard]] std::shared_ptr<col_Collection> bordersCollection();
    [[nodiscard]] std::shared_ptr<col_Collection> framesCollection();
    // The person's photos: their Pictures folder (XDG), named "Pictures" in the interface's language
    // whatever the folder is called; null when there is none. A new tree on every call.
    [[nodiscard]] std::shared_ptr<col_Collection> userPicturesCollection();

    [[nodiscard]] const std::shared_ptr<col_GraphicCollectionDataSource>& dataSource() const
    {
        return mDataSource;
    }

private:
    [[nodiscard]] QString setting(const char* key) const;
    [[nodiscard]] QString basicShapeFile(const char* key) const;
    [[nodiscard]] std::shared_ptr<col_Collection> contentCollection(const char* key, const char* nameKey);

    QVariantMap mCollectionInfo;
    std::shared_ptr<col_GraphicCollectionDataSource> mDataSource;
};
