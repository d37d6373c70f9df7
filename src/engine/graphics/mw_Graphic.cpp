/*
 * Picks the kind of graphic for a file or a cache dictionary, and holds the geometry and cache
 * handling the kinds share. MakeCacheData and TakeCacheData mirror each other over the same keys,
 * with GetImageData checking category and data on the way back in. For drawing, FitPlacement
 * clears the angle and skew of its copy, so MapBoxToFrame has to be given the untouched placement
 * if they are to show.
 */
#include "engine/graphics/mw_Graphic.h"

#include <cmath>

#include "engine/core/Calclib.h"
#include "engine/core/PlacementEditing.h"
#include "engine/device/d_Quartz.h"
#include "engine/graphics/mw_CGImage.h"
#include "engine/graphics/mw_EPS.h"
#include "engine/graphics/mw_PDF.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_UniformTypeId.h"
#include "platform/RegularFile.h"

QTransform mw_Graphic::FrameMapping::Transform() const
{
    QTransform rotation;
    rotation.rotate(rotationDegrees);
    // QTransform treats points as row vectors, so the leftmost factor acts first: the box is
    // centred on the origin before it is scaled, skewed and turned, which makes all three happen
    // about its middle.
    return QTransform::fromTranslate(-boxMiddle.x(), -boxMiddle.y()) * QTransform::fromScale(scaleX, scaleY) *
           QTransform(1, 0, -skewCos, skewSin, 0, 0) * rotation *
           QTransform::fromTranslate(frameMiddle.x(), frameMiddle.y());
}

std::unique_ptr<mw_Graphic> mw_Graphic::CreateResource(const QUrl& url, SProgressCallback* progress,
                                                       const QByteArray* contents)
{
    return CF_GUARDED(std::unique_ptr<mw_Graphic>(), [&]() -> std::unique_ptr<mw_Graphic> {
        CF_FAIL_IF(url.isEmpty());
        // Skipped when the contents are at hand or the URL is not local. Only the bitmap kind is
        // handed the contents.
        CF_FAIL_IF(!contents && url.isLocalFile() && !pf::RegularFile::problem(url.toLocalFile()).isEmpty());
        if (mw_EPS::IsValidFile(url))
            return std::make_unique<mw_EPS>(url, progress);
        if (mw_PDF::IsValidFile(url))
            return std::make_unique<mw_PDF>(url, progress);
        if (mw_CGImage::IsValidFile(url))
            return std::make_unique<mw_CGImage>(url, progress, contents);
        return nullptr;
    });
}

std::unique_ptr<mw_Graphic> mw_Graphic::CreateResource(const QVariantMap& dictionary)
{
    return CF_GUARDED(std::unique_ptr<mw_Graphic>(), [&]() -> std::unique_ptr<mw_Graphic> {
        CF_FAIL_IF(dictionary.isEmpty());
        const ImageData data = GetImageData(dictionary);
        if (mw_EPS::IsSupportedImageData(data))
            return std::make_unique<mw_EPS>(dictionary);
        if (mw_PDF::IsSupportedImageData(data))
            return std::make_unique<mw_PDF>(dictionary);
        if (mw_CGImage::IsSupportedImageData(data))
            return std::make_unique<mw_CGImage>(dictionary);
        return nullptr;
    });
}

mw_Graphic::ImageData mw_Graphic::GetImageData(const QVariantMap& dictionary)
{
    return CF_GUARDED(ImageData(), [&] {
        const QVariant category = dictionary.value(QString::fromLatin1(kGraphicCategoryKey));
        const QVariant data = dictionary.value(QString::fromLatin1(kGraphicDataKey));
        CF_FAIL_IF(!category.isValid() || !data.isValid());
        bool ok = false;
        const int32_t value = category.toInt(&ok);
        // The categories run from 1 to 5 without a gap, so two comparisons cover them; 0, the
        // empty category, fails.
        CF_FAIL_IF(!ok || value < kEPSCategory || value > kEPSVectorCategory);
        return ImageData{data.toByteArray(), value};
    });
}

// A zero side in the picture or the placement skips the fit, which would divide by it; the resize
// then runs with the sides unchanged.
Placement mw_Graphic::FitPlacement(const Placement& placement, uint16_t width, uint16_t height, uint8_t flip)
{
    Placement fitted = placement;
    fitted.baselineAngle = 0;
    fitted.skew = 0;
    uint16_t length = fitted.length;
    uint16_t breadth = fitted.breadth;
    if (width != 0 && height != 0 && length != 0 && breadth != 0) {
        // Compares the two ratios in 16.16 fixed point; a 16-bit side shifted by 16 still fits in
        // 32 bits. The side with the smaller ratio shrinks: a 200 by 100 picture in a 300 by 300
        // placement gives 43690 against 21845, so the length stays 300 and the breadth becomes
        // 150.
        if ((uint32_t(width) << 16) / length < (uint32_t(height) << 16) / breadth)
            length = Calclib::ScaleUnsignedRounded(breadth, width, height);
        else
            breadth = Calclib::ScaleUnsignedRounded(length, height, width);
    }
    PlacementEditing::ResizePlacement(&fitted, length, breadth, flip);
    return fitted;
}

mw_Graphic::FrameMapping mw_Graphic::MapBoxToFrame(const QRectF& box, const QRectF& frame,
                                                   const Placement& placement, double yDirection)
{
    FrameMapping mapping;
    mapping.frameMiddle = frame.center();
    // Reverses the sense of the turn: a baseline of 90 degrees becomes a rotation of 270.
    mapping.rotationDegrees = 360.0 - BaselineAngleToDegrees(placement.baselineAngle);
    // With a skew of 0 this is a quarter turn, whose cosine of 0 leaves the skew matrix without
    // shear.
    const Calclib::Angle n = Calclib::Angle(Calclib::kQuarterTurn - placement.skew);
    mapping.skewCos = Calclib::Cos(n) / 16384.0;
    mapping.skewSin = Calclib::Sin(n) / 16384.0;
    // A negative stretch mirrors the content across the frame.
    mapping.scaleX = std::abs(frame.width() / box.width()) * (placement.xStretch < 0 ? -1.0 : 1.0);
    // The absolute value leaves the sign to yDirection alone. The box needs nonzero sides, or the
    // scales become infinite or NaN.
    mapping.scaleY = yDirection * std::abs(frame.height() / box.height());
    mapping.boxMiddle = box.center();
    return mapping;
}

bool mw_Graphic::FileTypeIsIn(const QUrl& url, const QStringList* types)
{
    return CF_GUARDED(false, [&] {
        const cf_AutoRef<QString> uti = cf_UniformTypeId::GetFileUTI(url);
        CF_FAIL_IF(uti.isEmpty());
        return cf_UniformTypeId::IndexOfTypeInTypeArray(*uti, types) >= 0;
    });
}

bool mw_Graphic::TakeCacheData(const QVariantMap& dictionary, bool (*supported)(const ImageData&))
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(dictionary.isEmpty());
        const ImageData data = GetImageData(dictionary);
        const QVariant path = dictionary.value(QString::fromLatin1(kGraphicFilePathKey));
        CF_FAIL_IF(!supported(data) || !path.isValid());
        // Assigned only after both checks have passed, so a refused dictionary leaves the members
        // as they were.
        mPath = path.toString();
        mImageData = data;
        return true;
    });
}

QVariantMap mw_Graphic::MakeCacheData() const
{
    QVariantMap dictionary;
    dictionary.insert(QString::fromLatin1(kGraphicCategoryKey), mImageData.category);
    dictionary.insert(QString::fromLatin1(kGraphicFilePathKey), mPath);
    // Null data leaves the key out, and GetImageData later refuses such a dictionary; an empty but
    // non-null array is still written.
    if (!mImageData.data.isNull())
        dictionary.insert(QString::fromLatin1(kGraphicDataKey), mImageData.data);
    return dictionary;
}
