#include "engine/graphics/mw_PDF.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
        CF_FAIL_IF(length > std::numeric_limits<quint32>::max());
        QByteArray data = file.Read(quint32(length));
        CF_FAIL_IF(data.isNull());
        mPath = path;
        mImageData = ImageData{data, kPDFCategory};
        if (mProgress)
            mProgress->End();
    });
}

mw_PDF::mw_PDF(const QVariantMap& dictionary)
{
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
        // Drawn once per content in a process of its own: a hostile PDF fails there.
        const cf_PdfDrawing::Page page = cf_PdfDrawing::FirstPage(data);
        if (!page.ok()) {
            CReportError::ReportError(page.failure, __FILE__, __LINE__);
            return kDrawFailed;
        }
        // The page's visible box in its own drawing space, its rotation applied.
        const QRectF box(QPointF(0, 0), page.size);
        if (box.isEmpty()) {
            return ReportedResult(kEmptyPage, __LINE__);
        }
        const auto side = [](double v) { return uint16_t(std::clamp(std::trunc(v), 0.0, 65535.0)); };
        const Placement fitted = FitPlacement(placement, side(box.width()), side(box.height()), flip);
        Rect bounds;
        Calclib::BoundRightedPlacement(&bounds, fitted);
        const QRectF frame = Rect2CGRect(bounds);
        // The reader draws y downwards like the engine, so the box is not flipped.
        const FrameMapping mapping = MapBoxToFrame(box, frame, placement, 1.0);
        // The reader sets the painter's transformation outright; recorded into a picture, its drawing
        // replays relative to ours and stays vector.
        context->saveGState();
        context->concatTransform(mapping.Transform());
        context->drawPicture(*page.picture);
        context->restoreGState();
        return 0;
    });
}
