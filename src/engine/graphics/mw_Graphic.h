#pragma once

#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QUrl>
#include <QVariantMap>

#include "engine/core/Placement.h"

class SProgressCallback;

// A file-backed picture that a graphic site shows: EPS (drawn by the PostScript interpreter), PDF, or a
// bitmap. Each kind keeps its picture as data and turns itself into a cache dictionary, so that drawing
// never reads the file again.
class mw_Graphic
{
public:
    enum Category : int32_t
    {
        kNoCategory = 0,
        kEPSCategory = 1,
        kBitmapCategory = 2,
        kBitmapCachedCategory = 3,
        kPDFCategory = 4,
        kEPSVectorCategory = 5,
    };

    // The picture's bytes and what they are; an empty pair has null data and category 0.
    struct ImageData
    {
        QByteArray data;
        int32_t category = kNoCategory;

        bool IsEmpty() const { return data.isNull() || category == kNoCategory; }
    };

    // How a picture's box is mapped into a placement's frame: translate to the frame's middle, rotate,
    // skew, scale, translate by minus the box's middle.
    struct FrameMapping
    {
        QPointF frameMiddle;
        double rotationDegrees = 0;
        double skewCos = 0; // of a quarter turn minus the placement's skew
        double skewSin = 1;
        double scaleX = 1;
        double scaleY = 1;
        QPointF boxMiddle;

        QTransform Transform() const;
    };

    static constexpr const char* kGraphicCategoryKey = "category";
    static constexpr const char* kGraphicFilePathKey = "filePath";
    static constexpr const char* kGraphicDataKey = "data";

    virtual ~mw_Graphic() = default;
    mw_Graphic(const mw_Graphic&) = delete;
    mw_Graphic& operator=(const mw_Graphic&) = delete;

    // An owned cache dictionary; empty on failure.
    virtual QVariantMap CreateCacheData() const = 0;

    // The first kind that accepts the file: EPS, then PDF, then bitmap.
    // With the file's contents at hand, a bitmap takes them instead of reading the file.
    static std::unique_ptr<mw_Graphic> CreateResource(const QUrl& url, SProgressCallback* progress,
                                                      const QByteArray* contents = nullptr);
    static std::unique_ptr<mw_Graphic> CreateResource(const QVariantMap& dictionary);
    static ImageData GetImageData(const QVariantMap& dictionary);

    // Fits a copy of the placement to the aspect width:height (keeping the length or the breadth) with its
    // angle and skew cleared, and resizes it with the flip as anchor.
    static Placement FitPlacement(const Placement& placement, uint16_t width, uint16_t height, uint8_t flip);
    // box into frame, under the placement's baseline angle and skew (mirrored when its stretch is
    // negative); a y direction of -1 flips a y-up box.
    static FrameMapping MapBoxToFrame(const QRectF& box, const QRectF& frame, const Placement& placement,
                                      double yDirection);

    const QString& FilePath() const { return mPath; }
    const ImageData& GetImageData() const { return mImageData; }

protected:
    mw_Graphic() = default;

    // Whether the file's type identifier is one of the types; a file without one is reported.
    static bool FileTypeIsIn(const QUrl& url, const QStringList* types);

    // Takes path and data from a cache dictionary whose data the kind supports; false when it cannot.
    bool TakeCacheData(const QVariantMap& dictionary, bool (*supported)(const ImageData&));
    QVariantMap MakeCacheData() const;

    QString mPath;
    ImageData mImageData;
    SProgressCallback* mProgress = nullptr;
};
