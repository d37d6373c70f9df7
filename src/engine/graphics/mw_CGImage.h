#pragma once

#include <QImage>
#include <QStringList>

#include "engine/graphics/mw_Graphic.h"

class GContext;

// A bitmap of any type the image reader decodes, kept as the file's encoded bytes.
class mw_CGImage : public mw_Graphic
{
public:
    // With the file's contents at hand they are not read again.
    mw_CGImage(const QUrl& url, SProgressCallback* progress, const QByteArray* contents = nullptr);
    explicit mw_CGImage(const QVariantMap& dictionary);

    QVariantMap CreateCacheData() const override;

    static bool IsSupportedImageData(const ImageData& data);
    // Every type the image reader decodes, minus EPS and PDF; built once.
    static const QStringList* GetSupportedUniformTypes();
    static bool IsValidFile(const QUrl& url);
    static int16_t UpdateGraphic(mw_Graphic* graphic);

    // How an image takes the bounds it is drawn into.
    enum class Fit
    {
        Stretch, // the whole bounds, proportions lost
        Inside,  // the largest frame of the image's proportions, centred
        Cover,   // the smallest frame of its proportions that covers them, centred (what falls outside
                 // is for a clip to cut)
    };
    // Draws the image into the placement's unrotated bounds, turned by the placement's angle and skew
    // (and mirrored when its stretch is negative), fitted as asked. 0, or 2 on failure.
    static int16_t DrawGraphic(GContext* context, const QImage& image, const Placement& placement,
                               const void* path, const void* interrupt, Fit fit);
    // The placement's bounds before its rotation turns them: where its image is drawn.
    static QRectF ImageFrame(const Placement& placement);
    // The mirroring of a negative stretch, then the skew and the rotation of the placement, all about
    // the frame's centre.
    static QTransform RotationAndSkewTransform(const QRectF& frame, const Placement& placement);
};
