#include "engine/graphics/mw_PDF.h"

#include <cmath>
#include <limits>

#include <QPainter>
#include <QPicture>
#include <poppler-qt6.h>

#include "engine/core/CalclibPlacement.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"
#include "engine/graphics/SProgressCallback.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_UniformTypeId.h"
#include "foundation/ds_BufferedFile.h"

namespace {

constexpr quint32 kFileBufferSize = 4096;
constexpr int16_t kDrawFailed = 2;
constexpr int16_t kNothingToDraw = 3;
constexpr int16_t kEmptyPage = 7;
// poppler draws one point per pixel at this resolution.
constexpr double kPointsPerInch = 72.0;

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

std::unique_ptr<Poppler::Document> mw_PDF::CreatePDFDocument(const QByteArray& data)
{
    return CF_GUARDED(std::unique_ptr<Poppler::Document>(), [&] {
        CF_FAIL_IF(data.isEmpty());
        std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
        CF_FAIL_IF(!document || document->isLocked());
        document->setRenderBackend(Poppler::Document::QPainterBackend);
        document->setRenderHint(Poppler::Document::Antialiasing);
        return document;
    });
}

QRectF mw_PDF::OrientedPageBounds(const Poppler::Page* page)
{
    return CF_GUARDED(QRectF(), [&] {
        CF_FAIL_IF(!page);
        // poppler draws the crop box with the page's rotation applied, so its size is already oriented.
        return QRectF(QPointF(0, 0), page->pageSizeF());
    });
}

int16_t mw_PDF::Draw(GContext* context, const QByteArray& data, const Placement& placement, uint8_t flip)
{
    return CF_GUARDED(kDrawFailed, [&]() -> int16_t {
        if (data.isEmpty() || !context) {
            return ReportedResult(kNothingToDraw, __LINE__);
        }
        const std::unique_ptr<Poppler::Document> document = CreatePDFDocument(data);
        CF_FAIL_IF(!document);
        return Draw(context, document.get(), 1, placement, flip);
    });
}

int16_t mw_PDF::Draw(GContext* context, const Poppler::Document* document, int pageNumber,
                     const Placement& placement, uint8_t flip)
{
    return CF_GUARDED(kDrawFailed, [&]() -> int16_t {
        if (!document || !context) {
            return ReportedResult(kNothingToDraw, __LINE__);
        }
        CF_FAIL_IF(pageNumber < 1 || pageNumber > document->numPages());
        const std::unique_ptr<Poppler::Page> page = document->page(pageNumber - 1);
        CF_FAIL_IF(!page);
        return Draw(context, page.get(), placement, flip);
    });
}

int16_t mw_PDF::Draw(GContext* context, const Poppler::Page* page, const Placement& placement, uint8_t flip)
{
    return CF_GUARDED(kDrawFailed, [&]() -> int16_t {
        if (!page || !context) {
            return ReportedResult(kNothingToDraw, __LINE__);
        }
        const QRectF box = OrientedPageBounds(page);
        if (box.isEmpty()) {
            return ReportedResult(kEmptyPage, __LINE__);
        }
        const auto side = [](double v) { return uint16_t(std::clamp(std::trunc(v), 0.0, 65535.0)); };
        const Placement fitted = FitPlacement(placement, side(box.width()), side(box.height()), flip);
        Rect bounds;
        Calclib::BoundRightedPlacement(&bounds, fitted);
        const QRectF frame = Rect2CGRect(bounds);
        // poppler draws y downwards like the engine, so the box is not flipped.
        const FrameMapping mapping = MapBoxToFrame(box, frame, placement, 1.0);
        // poppler sets the painter's transformation outright; recorded into a picture, its drawing replays
        // relative to ours and stays vector.
        QPicture picture;
        QPainter recorder(&picture);
        const bool drawn = page->renderToPainter(&recorder, kPointsPerInch, kPointsPerInch);
        recorder.end();
        CF_FAIL_IF(!drawn);
        context->saveGState();
        context->concatTransform(mapping.Transform());
        context->drawPicture(picture);
        context->restoreGState();
        return 0;
    });
}
