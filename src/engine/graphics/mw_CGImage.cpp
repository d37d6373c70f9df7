/*
 * Keeps a bitmap file as its encoded bytes and draws decoded images into a placement. A file is
 * accepted by its type, matched against what the image reader decodes, and by its content only
 * when the type says nothing more than plain data. Drawing starts from the placement's unrotated
 * frame, shrinks or grows it to the wanted fit, and leaves mirroring, skew and rotation to one
 * transform about the centre of that frame.
 */
#include "engine/graphics/mw_CGImage.h"

#include <cmath>

#include <QImageReader>
#include <QMimeDatabase>

#include "engine/core/CalclibPlacement.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"
#include "engine/graphics/SProgressCallback.h"
#include "engine/graphics/cf_Image.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_UniformTypeId.h"
#include "platform/TypeIdentifiers.h"

namespace {

constexpr int16_t kDrawFailed = 2;

// EPS and PDF are listed although GetSupportedUniformTypes drops them: only when their MIME names
// have been translated to these identifiers can they be recognised and removed there.
const char* const kKnownImageTypes[] = {
    pf::TypeIdentifiers::kBMP,  pf::TypeIdentifiers::kPNG,  pf::TypeIdentifiers::kGIF,
    pf::TypeIdentifiers::kJPEG, pf::TypeIdentifiers::kTIFF, pf::TypeIdentifiers::kPICT,
    pf::TypeIdentifiers::kEPS,  pf::TypeIdentifiers::kPDF,  pf::TypeIdentifiers::kJPEG2000,
};

// The identifier the type layer gives a MIME type the image reader names, else the MIME name itself.
QString IdentifierForMimeType(const QByteArray& mimeName)
{
    const QMimeDatabase database;
    const QMimeType mime = database.mimeTypeForName(QString::fromLatin1(mimeName));
    // MIME types are compared through the file extension each identifier prefers, aliases
    // included, because the reader may name a type by another name than the database does. The
    // first match wins.
    for (const char* identifier : kKnownImageTypes) {
        const QMimeType known = database.mimeTypeForFile(
            QStringLiteral("x.") + pf::TypeIdentifiers::preferredExtension(identifier),
            QMimeDatabase::MatchExtension);
        if (mime.isValid() && (mime == known || mime.aliases().contains(known.name())))
            return QString::fromLatin1(identifier);
    }
    return QString::fromLatin1(mimeName);
}

const QStringList& GenericDataType()
{
    static const QStringList types{QString::fromLatin1(pf::TypeIdentifiers::kData)};
    return types;
}

} // namespace

mw_CGImage::mw_CGImage(const QUrl& url, SProgressCallback* progress, const QByteArray* contents)
{
    mProgress = progress;
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!url.isLocalFile());
        mPath = url.toLocalFile();
        if (mProgress)
            mProgress->Begin(0, 1);
        mImageData.category = kBitmapCategory;
        mImageData.data = cf_Image::CreateImageData(url, contents);
        // Ended before the null check, so that the progress begun above is also closed when no
        // data came back.
        if (mProgress)
            mProgress->End();
        CF_FAIL_IF(mImageData.data.isNull());
    });
}

mw_CGImage::mw_CGImage(const QVariantMap& dictionary)
{
    TakeCacheData(dictionary, &IsSupportedImageData);
}

QVariantMap mw_CGImage::CreateCacheData() const
{
    return MakeCacheData();
}

bool mw_CGImage::IsSupportedImageData(const ImageData& data)
{
    return !data.IsEmpty() && (data.category == kBitmapCategory || data.category == kBitmapCachedCategory);
}

const QStringList* mw_CGImage::GetSupportedUniformTypes()
{
    static const QStringList types = [] {
        QStringList list;
        for (const QByteArray& mimeName : QImageReader::supportedMimeTypes()) {
            const QString identifier = IdentifierForMimeType(mimeName);
            // Several MIME names can lead to one identifier, which is listed once.
            if (!list.contains(identifier, Qt::CaseInsensitive))
                list.append(identifier);
        }
        // EPS belongs to mw_EPS, which lists it as its own type; a bitmap reader that claimed it
        // as well would make the choice of class ambiguous.
        for (const char* excluded : {pf::TypeIdentifiers::kEPS, pf::TypeIdentifiers::kPDF})
            list.removeIf([excluded](const QString& t) { return cf_UniformTypeId::TypeEqual(t, excluded); });
        return list;
    }();
    return &types;
}

bool mw_CGImage::IsValidFile(const QUrl& url)
{
    if (FileTypeIsIn(url, GetSupportedUniformTypes()))
        return true;
    // Formats the type layer has no identifier for are recognised by the reader from the content.
    if (!FileTypeIsIn(url, &GenericDataType()))
        return false;
    QImageReader reader(url.toLocalFile());
    // Without this the reader would let the file's suffix suggest the format, which is of no use
    // for a file whose type is unknown.
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}

int16_t mw_CGImage::UpdateGraphic(mw_Graphic*)
{
    return 0;
}

QRectF mw_CGImage::ImageFrame(const Placement& placement)
{
    // The rotation is applied later by RotationAndSkewTransform, so a turned placement must give
    // its upright bounds here, or the image would be drawn into the larger box around the turned
    // one.
    Rect bounds;
    if (placement.baselineAngle != 0)
        Calclib::BoundRightedPlacement(&bounds, placement);
    else
        Calclib::BoundPlacement(&bounds, placement);
    return Rect2CGRect(bounds);
}

QTransform mw_CGImage::RotationAndSkewTransform(const QRectF& frame, const Placement& placement)
{
    const bool mirrored = placement.xStretch < 0;
    if (placement.baselineAngle == 0 && placement.skew == 0 && !mirrored)
        return QTransform();
    const QTransform mirror = QTransform::fromScale(mirrored ? -1 : 1, 1);
    QTransform rotation;
    if (placement.baselineAngle != 0)
        rotation.rotate(-BaselineAngleToDegrees(placement.baselineAngle));
    QTransform skew;
    if (placement.skew != 0) {
        // The same placement is measured with and without its skew. Pivot, angle and mirroring are
        // taken out first, so that the skew alone moves the corners.
        Placement upright = placement;
        upright.pivot = APoint{};
        upright.baselineAngle = 0;
        upright.xStretch = std::abs(placement.xStretch);
        APoint skewed[4];
        Calclib::QuadPlacement(skewed, upright);
        upright.skew = 0;
        APoint plain[4];
        Calclib::QuadPlacement(plain, upright);
        const double qx = plain[1].x;
        const double qy = plain[1].y;
        // Shrinks the image by as much as the skew moves corner 1. With the plain corner at x 100
        // and the skewed one at 120, sx is 100 / (20 + 100), about 0.83. A coordinate that is 0
        // and stays there gives 0 / 0, which is replaced by 1 below.
        const double sx = qx / (std::abs(double(skewed[1].x) - qx) + qx);
        const double sy = qy / (std::abs(double(skewed[1].y) - qy) + qy);
        const double a = GetAngleInRadians(placement.skew);
        skew = QTransform::fromScale(std::isfinite(sx) ? sx : 1, std::isfinite(sy) ? sy : 1) *
               QTransform(1, 0, std::sin(a), std::cos(a), 0, 0);
    }
    const QPointF c = frame.center();
    // Qt applies the factors from left to right: the centre goes to the origin, the image is
    // mirrored, skewed and turned there, and the centre goes back. Another order would give
    // another shape.
    return QTransform::fromTranslate(-c.x(), -c.y()) * mirror * skew * rotation *
           QTransform::fromTranslate(c.x(), c.y());
}

int16_t mw_CGImage::DrawGraphic(GContext* context, const QImage& image, const Placement& placement,
                                const void*, const void*, Fit fit)
{
    return CF_GUARDED(kDrawFailed, [&]() -> int16_t {
        CF_FAIL_IF(!context || image.isNull());
        QRectF frame = ImageFrame(placement);
        if (fit != Fit::Stretch) {
            CF_FAIL_IF(image.width() == 0 || image.height() == 0);
            const double across = frame.width() / image.width();
            const double down = frame.height() / image.height();
            // An image of 400 by 200 in a frame of 100 by 100 has across 0.25 and down 0.5: Inside
            // takes 0.25 and draws 100 by 50, Cover takes 0.5 and draws 200 by 100.
            const double scale = fit == Fit::Inside ? std::min(across, down) : std::max(across, down);
            const QSizeF size(image.width() * scale, image.height() * scale);
            frame = QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
        }
        // Saved and restored so that the transform does not carry over to what is drawn next.
        context->saveGState();
        context->concatTransform(RotationAndSkewTransform(frame, placement));
        context->drawImage(frame, image, GContext::Interpolation::Smooth);
        context->restoreGState();
        return 0;
    });
}
