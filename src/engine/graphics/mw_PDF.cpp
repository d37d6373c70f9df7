/*
 * Loads a PDF whole into memory and paints its first page into a placement. Draw works on the
 * bytes it is given, not on a loaded object, and chooses between pixels and a recorded vector
 * picture by the context's raster scale, the size shown and whether the output is a screen. Both
 * routes go through PageMapping, so a page lands in the same place either way. Failures are
 * reported where they are found and returned as result codes.
 */
#include "engine/graphics/mw_PDF.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QColor>

#include "engine/core/CalclibPlacement.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/SProgressCallback.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_UniformTypeId.h"
#include "foundation/ds_BufferedFile.h"

namespace {

constexpr quint32 kFileBufferSize = 4096;
constexpr int16_t kDrawFailed = 2;
constexpr int16_t kNothingToDraw = 3;
constexpr int16_t kEmptyPage = 7;
// What stands for a page whose drawing has not arrived yet.
const QColor kPlaceholderFill(236, 236, 236);
const QColor kPlaceholderOutline(176, 176, 176);

// Clamping comes before the cast, since converting an out-of-range double to uint16_t is
// undefined: 612.9 gives 612, 70000 gives 65535. A length below 1 gives 0, which makes
// FitPlacement skip the aspect fit.
uint16_t Side(double length)
{
    return uint16_t(std::clamp(std::trunc(length), 0.0, 65535.0));
}

// The caller passes its own __LINE__, so the report points at the failing check and not at this
// helper.
int16_t ReportedResult(int16_t result, int line)
{
    CReportError::ReportError(__FILE__, line);
    return result;
}

} // namespace

mw_PDF::mw_PDF(const QUrl& url, SProgressCallback* progress)
{
    mProgress = progress;
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!url.isLocalFile());
        const QString path = url.toLocalFile();
        CF_FAIL_IF(path.isEmpty());
        if (mProgress)
            mProgress->Begin(0, 1);
        ds_BufferedFile file(path, kFileBufferSize);
        const quint64 length = file.GetLength();
        // Read takes a 32-bit count; without this check the cast would wrap, and a file of 4 GiB
        // plus 10 bytes would be read as 10 bytes.
        CF_FAIL_IF(length > std::numeric_limits<quint32>::max());
        QByteArray data = file.Read(quint32(length));
        CF_FAIL_IF(data.isNull());
        // Path and data are set only once the whole file has been read, so a failed load leaves
        // both empty.
        mPath = path;
        mImageData = ImageData{data, kPDFCategory};
        if (mProgress)
            mProgress->End();
    });
}

mw_PDF::mw_PDF(const QVariantMap& dictionary)
{
    // A dictionary that is refused, for example for lack of a path, leaves the graphic with null
    // data and category 0.
    TakeCacheData(dictionary, &IsSupportedImageData);
}

QVariantMap mw_PDF::CreateCacheData() const
{
    return MakeCacheData();
}

bool mw_PDF::IsSupportedImageData(const ImageData& data)
{
    return !data.IsEmpty() && data.category == kPDFCategory;
}

const QStringList* mw_PDF::GetSupportedUniformTypes()
{
    // Static, so the returned pointer stays valid after the call.
    static const QStringList types{QString::fromLatin1(pf::TypeIdentifiers::kPDF)};
    return &types;
}

bool mw_PDF::IsValidFile(const QUrl& url)
{
    return FileTypeIsIn(url, GetSupportedUniformTypes());
}

int16_t mw_PDF::Draw(GContext* context, const QByteArray& data, const Placement& placement, uint8_t flip)
{
    return CF_GUARDED(kDrawFailed, [&]() -> int16_t {
        if (data.isEmpty() || !context) {
            return ReportedResult(kNothingToDraw, __LINE__);
        }
        // Drawn once per content and size in a process of its own: a hostile PDF fails there.
        const double scale = context->rasterScale();
        // A context without a positive raster scale goes straight to the vector drawing below.
        if (scale > 0) {
            const bool screen = cf_PdfDrawing::DrawingForScreen();
            const double shown = ShownLongerSide(cf_PdfDrawing::KnownPageSize(data), placement, flip) * scale;
            // Limited to the int range before the conversion, which would otherwise be undefined
            // for huge sizes; ceil rounds a partial pixel up, so 600.2 asks for 601.
            const int side = int(std::ceil(std::min(shown, double(std::numeric_limits<int>::max()))));
            // Beyond the largest pixels, output that waits takes the picture; a screen scales them up.
            if (screen || side <= cf_PdfDrawing::kMaxPixelSide)
                return DrawPixels(context, data, placement, flip, side, screen);
        }
        // Reached without a raster scale, or by non-screen output whose longer side exceeds
        // kMaxPixelSide.
        const cf_PdfDrawing::Page page = cf_PdfDrawing::FirstPage(data);
        if (!page.ok()) {
            CReportError::ReportError(page.failure, __FILE__, __LINE__);
            return kDrawFailed;
        }
        // The page's visible box in its own drawing space, its rotation applied.
        const QRectF box(QPointF(0, 0), page.size);
        // Must come before PageMapping, which divides by the box's sides.
        if (box.isEmpty()) {
            return ReportedResult(kEmptyPage, __LINE__);
        }
        // The reader sets the painter's transformation outright; recorded into a picture, its drawing
        // replays relative to ours and stays vector.
        const GContext::SavedState saved(context);
        context->concatTransform(PageMapping(box, placement, flip));
        context->drawPicture(*page.picture);
        return 0;
    });
}

QTransform mw_PDF::PageMapping(const QRectF& box, const Placement& placement, uint8_t flip)
{
    // The frame is measured on the fitted copy, whose angle and skew are cleared, while the
    // mapping below takes the original placement. Passing the fitted one there would lose the
    // rotation and skew.
    const Placement fitted = FitPlacement(placement, Side(box.width()), Side(box.height()), flip);
    Rect bounds;
    Calclib::BoundRightedPlacement(&bounds, fitted);
    // The reader draws y downwards like the engine, so the box is not flipped.
    return MapBoxToFrame(box, Rect2CGRect(bounds), placement, 1.0).Transform();
}

double mw_PDF::ShownLongerSide(const QSizeF& pageSize, const Placement& placement, uint8_t flip)
{
    // Before the page's size is known, the placement's bounds hold the fitted page.
    const Placement fitted =
        pageSize.isEmpty() ? placement
                           : FitPlacement(placement, Side(pageSize.width()), Side(pageSize.height()), flip);
    Rect bounds;
    Calclib::BoundRightedPlacement(&bounds, fitted);
    const QRectF frame = Rect2CGRect(bounds);
    // A 612 by 792 page in a 300 by 300 placement is fitted to about 232 by 300, so the result is
    // 300; Draw multiplies it by the raster scale to get device pixels.
    return std::max(std::abs(frame.width()), std::abs(frame.height()));
}

int16_t mw_PDF::DrawPixels(GContext* context, const QByteArray& data, const Placement& placement,
                           uint8_t flip, int side, bool screen)
{
    const cf_PdfDrawing::Pixels pixels =
        screen ? cf_PdfDrawing::FirstPagePixelsSoon(data, side) : cf_PdfDrawing::FirstPagePixels(data, side);
    if (!pixels.failure.isEmpty()) {
        CReportError::ReportError(pixels.failure, __FILE__, __LINE__);
        return kDrawFailed;
    }
    // Tested before the empty-page check, because a page still on its way has no usable pixels and
    // would be reported as empty. Pixels that are already usable are drawn even while pending is
    // set.
    if (!pixels.ok() && pixels.pending) {
        DrawPlaceholder(context, cf_PdfDrawing::KnownPageSize(data), placement, flip);
        return 0;
    }
    // The box takes the page's size, not the image's, so drawImage stretches the image over it and
    // the pixel count affects sharpness, not placement.
    const QRectF box(QPointF(0, 0), pixels.size);
    if (box.isEmpty() || !pixels.ok()) {
        return ReportedResult(kEmptyPage, __LINE__);
    }
    const GContext::SavedState saved(context);
    context->concatTransform(PageMapping(box, placement, flip));
    context->drawImage(box, pixels.image);
    return 0;
}

void mw_PDF::DrawPlaceholder(GContext* context, const QSizeF& pageSize, const Placement& placement,
                             uint8_t flip)
{
    QRectF box(QPointF(0, 0), pageSize);
    QTransform mapping;
    if (box.isEmpty()) {
        Rect bounds;
        Calclib::BoundRightedPlacement(&bounds, placement);
        const QRectF frame = Rect2CGRect(bounds);
        // With no page size, the box borrows the frame's own size. The scale is then 1, or -1
        // across when mirrored, and only the turn and skew remain to be applied.
        box = QRectF(QPointF(0, 0), frame.size());
        mapping = MapBoxToFrame(box, frame, placement, 1.0).Transform();
    } else {
        mapping = PageMapping(box, placement, flip);
    }
    // The frame itself can be empty, in which case the mapping computed above is meaningless and
    // is dropped here. This is also the null check for the context, ahead of its first use.
    if (box.isEmpty() || !context)
        return;
    const GContext::SavedState saved(context);
    context->concatTransform(mapping);
    context->setFillColor(kPlaceholderFill);
    context->fillRect(box);
    // A hairline of one device pixel.
    const double scale = context->rasterScale();
    context->setStrokeColor(kPlaceholderOutline);
    // A raster scale of 4 gives a width of 0.25; without a positive scale the fixed 0.5 avoids
    // dividing by zero.
    context->setLineWidth(scale > 0 ? 1.0 / scale : 0.5);
    context->strokeRect(box);
}
