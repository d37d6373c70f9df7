/*
 * Draws a photo clipped to the outer shape of its frame, then the frame over it. The photo's
 * placement is derived from the frame's; its image comes from the shared cache if it is kept there
 * at the needed size, and otherwise its data is looked up by path and drawn by category. The clip
 * shape is found by drawing the frame onto a recording put in place of the global context, so that
 * context and the site's redraw state must be restored before the real drawing goes on.
 */
#include "model/SSitePhotoFrame.h"

#include <algorithm>
#include <cmath>

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include "engine/core/PlacementEditing.h"
#include "engine/device/GContext.h"
#include "engine/device/GRecordingContext.h"
#include "engine/device/d_Quartz.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/mw_CGImage.h"
#include "engine/graphics/mw_EPS.h"
#include "engine/graphics/mw_PDF.h"
#include "foundation/cf_Failure.h"
#include "foundation/mat_Geometry.h"
#include "model/CheckDapResult.h"
#include "model/SDapGraphic.h"
#include "model/SDapStruct.h"
#include "model/SGraphicDataCache.h"
#include "model/SPhotoCache.h"
#include "model/SSiteProperty.h"
#include "model/dm_GraphicSource.h"
#include "model/dm_SystemImages.h"
#include "model/mw_SiteEncoding.h"

namespace {

constexpr int16_t kDrawFailed = 2;

// The device pixels a photo's frame covers.
QSizeF DeviceBox(const GContext& context, const Placement& placement)
{
    const QRectF frame = mw_CGImage::ImageFrame(placement);
    // The lengths of the transform's two rows are the scales along each axis, which stays right
    // when the context is rotated: after a quarter turn m11 and m22 are 0 and the scale sits in
    // m12 and m21. A 100 by 50 frame at scale 2 covers 200 by 100 pixels.
    const QTransform device = context.deviceTransform();
    return QSizeF(frame.width() * std::hypot(device.m11(), device.m12()),
                  frame.height() * std::hypot(device.m21(), device.m22()));
}

} // namespace

SSitePhotoFrame::SSitePhotoFrame() : SSiteGraphic(kPhotoFrameKind) {}

SSitePhotoFrame* SSitePhotoFrame::NewFrame()
{
    // The constructor leaves the default-colours flag to its caller, so it is set here. The new
    // object passes to the caller.
    auto* frame = new SSitePhotoFrame();
    frame->mSiteStruct.internalStatus |= kDefaultColors;
    return frame;
}

SSitePhotoFrame::~SSitePhotoFrame() = default;

HORef<SSite> SSitePhotoFrame::Clone() const
{
    return HORef<SSite>(new SSitePhotoFrame(*this));
}

void SSitePhotoFrame::Draw(const Mapping& mapping, uint16_t drawFlags, const SMergeValues* values)
{
    if (IsHidden()) {
        // The base draws a hidden site's empty frame, or nothing under kNoEmptyFrame.
        SSite::Draw(mapping, drawFlags, values);
        return;
    }
    // The photo goes first so that the frame covers its edges.
    DrawPhoto(mapping, drawFlags);
    DrawFrame(mapping, drawFlags);
}

// Also run by FrameSilhouette, with the global context pointing at a recording. Merge values are
// not passed on.
void SSitePhotoFrame::DrawFrame(const Mapping& mapping, uint16_t drawFlags)
{
    SSite::Draw(mapping, drawFlags, nullptr);
}

void SSitePhotoFrame::DrawPhoto(const Mapping& mapping, uint16_t drawFlags)
{
    CF_GUARDED_VOID([&] {
        // Null and empty differ here: null means that no photo is set and is a failure, while
        // empty stands for the empty-photo picture.
        CF_FAIL_IF(mPhotoPath.isNull());
        // The empty-photo picture asks for a photo on screen; printed pages and pictures leave it out.
        if (mPhotoPath.isEmpty() && (drawFlags & kNoEmptyFrame))
            return;
        GContext* context = d_Quartz::theContext;
        CF_FAIL_IF(!context);
        // Mapped on a copy, so the site's own placement stays in its source coordinates.
        Placement frame = GetSiteStruct().placement;
        SDapStruct::RotangleMapPlacement(&frame, mapping.source, mapping.destination);
        const Placement photo = ComputePhotoPlacement(frame, mPhotoPlacement);
        const QSizeF box = DeviceBox(*context, photo);
        // A bitmap photo kept at the size it lands at needs neither its data looked up nor decoding.
        SPhotoCache& cache = SPhotoCache::Shared();
        // The key joins both paths, so the same photo path under two resource paths gives two
        // cache entries; the newline keeps the parts apart.
        const QString source = GetResourcePath() + QLatin1Char('\n') + mPhotoPath;
        QImage image = cache.KnownPhoto(source, box);
        mw_Graphic::ImageData data;
        if (image.isNull()) {
            data = PhotoImageDataOfPath(mPhotoPath);
            if (data.IsEmpty())
                return; // reported where it was looked up
        }
        const QPainterPath silhouette = FrameSilhouette(mapping, drawFlags);
        // Limits the clip to this scope. Without it the frame, which is drawn next on the same
        // context, would be clipped too.
        const GContext::SavedState saved(context);
        // A frame that painted nothing has no silhouette, so the photo is held to the frame's own
        // rectangle, turned and skewed with it.
        if (silhouette.isEmpty()) {
            ClipFrameRect(context, mw_CGImage::ImageFrame(frame), frame);
        } else {
            context->beginPath();
            context->addPath(silhouette);
            context->clip();
        }
        if (!image.isNull()) {
            DrawCGImagePhoto(context, image, photo);
            return;
        }
        switch (data.category) {
        case mw_Graphic::kEPSCategory:
            CheckDapResult(uint16_t(DrawEPSPhoto(context, data.data, photo)));
            break;
        case mw_Graphic::kBitmapCategory:
        case mw_Graphic::kBitmapCachedCategory:
            // Away from the screen the photo is asked for at once, whatever the wait. On screen a
            // kept one is tried first, and only then is one requested for later.
            if (!cf_PdfDrawing::DrawingForScreen()) {
                image = cache.Photo(data.data, box, source);
            } else if (std::optional<QImage> kept = cache.KeptPhoto(data.data, box)) {
                image = *std::move(kept);
            } else {
                // A screen never decodes an outside photo itself: a placeholder stands in until the
                // photo made elsewhere arrives. One that failed lately draws as failed.
                CF_FAIL_IF(!cache.PhotoSoon(data.data, box, source));
                // The image is still null at this point, so this branch has to return before the
                // check below.
                mw_PDF::DrawPlaceholder(context, QSizeF(), photo, 0);
                return;
            }
            CF_FAIL_IF(image.isNull());
            DrawCGImagePhoto(context, image, photo);
            break;
        case mw_Graphic::kPDFCategory:
            DrawPDFPhoto(context, data.data, photo);
            break;
        default:
            CF_FAIL();
        }
    });
}

// Gives the outer shape of everything the frame paints, with its openings filled, so that the
// photo shows through them but not outside the frame. The result is empty if the frame paints
// nothing.
QPainterPath SSitePhotoFrame::FrameSilhouette(const Mapping& mapping, uint16_t drawFlags)
{
    // The frame draws once more onto a recording, as a whole and without leaving a redraw level behind.
    GRecordingContext recording;
    // The extra pass can change the redraw level and the status flags; both are put back so that
    // the real draw afterwards starts from the same state.
    const uint16_t doLevel = mSiteStruct.doLevel;
    const uint16_t status = mSiteStruct.internalStatus;
    GContext* const context = d_Quartz::theContext;
    // The drawing code finds its target through this global, so swapping it is what captures the
    // frame. It has to point at the real context again before anything else draws.
    d_Quartz::theContext = &recording;
    // The caller's redraw request is masked out before redraw-all is set, since both use the same
    // bits and would otherwise mix.
    DrawFrame(mapping,
              uint16_t((drawFlags & ~SDapGraphic::kRedrawRequestMask) | SDapGraphic::kRedrawAllRequest));
    d_Quartz::theContext = context;
    mSiteStruct.doLevel = doLevel;
    mSiteStruct.internalStatus = status;

    QPainterPath painted;
    for (const GRecordingContext::Operation& operation : recording.operations()) {
        QPainterPath path;
        switch (operation.kind) {
        case GRecordingContext::Operation::Kind::Paint:
            // Fill-and-stroke passes both tests and gives the union of the two areas. A stroke 4
            // wide reaches 2 beyond the path on either side.
            if (operation.mode != GContext::DrawingMode::Stroke)
                path = operation.path;
            if (operation.mode != GContext::DrawingMode::Fill && operation.lineWidth > 0) {
                QPainterPathStroker stroker;
                stroker.setWidth(operation.lineWidth);
                path = path.united(stroker.createStroke(operation.path));
            }
            break;
        case GRecordingContext::Operation::Kind::Image:
        case GRecordingContext::Operation::Kind::Picture:
            // The whole rectangle counts as painted, including any transparent parts of the
            // picture.
            path.addRect(operation.rect);
            break;
        default:
            continue;
        }
        // Each operation has its own transform; mapping by it first brings the shapes into one
        // coordinate space, where they can be united.
        painted = painted.united(operation.transform.map(path));
    }
    // Holes filled: the outlines that no other outline encloses, each with what lies inside it.
    const QList<QPolygonF> outlines = painted.simplified().toSubpathPolygons();
    QPainterPath silhouette;
    for (qsizetype i = 0; i < outlines.size(); ++i) {
        const QPolygonF& outline = outlines[i];
        // Fewer than three points enclose no area.
        if (outline.size() < 3)
            continue;
        const QRectF box = outline.boundingRect();
        // Testing one point is enough because simplified() leaves no crossing edges: an outline
        // with one point inside another lies inside it as a whole. For a ring the inner outline is
        // dropped and the outer one kept, so the opening becomes part of the clip.
        const bool enclosed = std::any_of(outlines.begin(), outlines.end(), [&](const QPolygonF& other) {
            return &other != &outline && other.boundingRect().contains(box) &&
                   other.containsPoint(outline.first(), Qt::OddEvenFill);
        });
        if (!enclosed)
            silhouette.addPolygon(outline);
    }
    silhouette.setFillRule(Qt::WindingFill);
    return silhouette;
}

void SSitePhotoFrame::ClipFrameRect(GContext* context, const QRectF& rect, const Placement& placement)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!context);
        // A polygon made from a rectangle has five points, the last repeating the first. The loop
        // below therefore uses points 1 to 3 and leaves the last edge to closePath.
        const QPolygonF corners = mw_CGImage::RotationAndSkewTransform(rect, placement).map(QPolygonF(rect));
        context->beginPath();
        context->moveTo(corners[0].x(), corners[0].y());
        for (int i = 1; i < 4; ++i)
            context->lineTo(corners[i].x(), corners[i].y());
        context->closePath();
        context->clip();
    });
}

int16_t SSitePhotoFrame::DrawCGImagePhoto(GContext* context, const QImage& image, const Placement& placement)
{
    return CF_GUARDED(kDrawFailed, [&]() -> int16_t {
        CF_FAIL_IF(!context || image.isNull());
        return mw_CGImage::DrawGraphic(context, image, placement, nullptr, nullptr, mw_CGImage::Fit::Cover);
    });
}

int16_t SSitePhotoFrame::DrawEPSPhoto(GContext* context, const QByteArray& data, const Placement& placement)
{
    return CF_GUARDED(kDrawFailed, [&]() -> int16_t {
        // The context is checked but not handed on, as the EPS call takes none.
        CF_FAIL_IF(!context || data.isEmpty());
        return mw_EPS::DrawEPSGraphic(data, placement, kDefaultAlignment, nullptr, nullptr);
    });
}

int16_t SSitePhotoFrame::DrawPDFPhoto(GContext* context, const QByteArray& data, const Placement& placement)
{
    return CF_GUARDED(kDrawFailed, [&]() -> int16_t {
        CF_FAIL_IF(!context || data.isEmpty());
        return mw_PDF::Draw(context, data, placement, kDefaultAlignment);
    });
}

// Places the photo relative to its frame: the pivot is moved by the photo's delta, the size is
// scaled, and the photo's own rotation is combined with the frame's angle.
Placement SSitePhotoFrame::ComputePhotoPlacement(const Placement& frame, const PhotoPlacement& photo)
{
    Placement result = frame;
    result.pivot = APoint{int16_t(frame.pivot.x + photo.delta.x), int16_t(frame.pivot.y + photo.delta.y)};
    // Angle and skew are set aside so that the resize works on an upright placement; both are put
    // back afterwards.
    result.baselineAngle = 0;
    result.skew = 0;
    // Truncated, and held to what a size can be, whatever scale an encoding brought.
    const auto scaled = [&](uint16_t size) {
        // At scale 0.5 a size of 101 gives 50.5 and becomes 50. At scale 2 a size of 60000 gives
        // 120000 and is held to 65535. A negative or NaN product fails both comparisons and
        // becomes 0.
        const float value = float(size) * photo.scale;
        return value >= 0.0f && value < 65536.0f ? uint16_t(value) : uint16_t(value > 0.0f ? 65535 : 0);
    };
    PlacementEditing::ResizePlacement(&result, scaled(frame.length), scaled(frame.breadth),
                                      kDefaultAlignment);
    // The photo's rotation is in radians and counts against the frame's angle: a frame at 0.5 with
    // a rotation of 0.2 gives 0.3.
    const float angle = float(mat_Geometry::FixedPointAngleToRadians(frame.baselineAngle)) - photo.rotate;
    result.baselineAngle = Calclib::Angle(mat_Geometry::RadiansToFixedPointAngle(angle));
    result.skew = frame.skew;
    return result;
}

QUrl SSitePhotoFrame::GetPhotoURL() const
{
    return CF_GUARDED(QUrl(), [&] {
        // True for a null path as well, so neither a missing photo nor the empty-photo picture has
        // a URL; both give an empty one.
        CF_FAIL_IF(mPhotoPath.isEmpty());
        return QUrl::fromLocalFile(mPhotoPath);
    });
}

mw_Graphic::ImageData SSitePhotoFrame::PhotoImageDataOfPath(const QString& path)
{
    return CF_GUARDED(mw_Graphic::ImageData(), [&] {
        CF_FAIL_IF(path.isNull());
        if (path.isEmpty())
            return dm_SystemImages::ImageOfSystem(dm_SystemImages::kEmptyPhoto);
        // An installed source gets the site's resource path along with the photo path; the shared
        // cache, used when none is installed, gets the photo path alone.
        const dm_GraphicSource* source = dm_GraphicSource::Installed();
        const mw_Graphic::ImageData data = source ? source->ImageForPath(path, GetResourcePath())
                                                  : SGraphicDataCache::Shared().ImageForPath(path);
        CF_FAIL_IF(data.IsEmpty());
        return data;
    });
}

void SSitePhotoFrame::EncodeProperties(QVariantMap& encoding) const
{
    SSiteGraphic::EncodeProperties(encoding);
    // Empty texts are left out, and DecodeProperties reads an absent entry back as a null string.
    const auto insertText = [&](const char* key, const QString& text) {
        if (!text.isEmpty())
            encoding.insert(QString::fromLatin1(key), text);
    };
    // An empty path (the empty-photo picture) is kept apart from none.
    if (!mPhotoPath.isNull())
        encoding.insert(QString::fromLatin1(SSiteProperty::kPFPhotoPathKey), mPhotoPath);
    insertText(SSiteProperty::kPFPhotoOriginalPathKey, mPhotoOriginalPath);
    insertText(SSiteProperty::kPFPhotoUUIDKey, mPhotoUUID);
    // Widened because a checksum can be as large as 4294967295, which does not fit a 32-bit int.
    encoding.insert(QString::fromLatin1(SSiteProperty::kPFPhotoCRCKey), qlonglong(mPhotoCRC));
    encoding.insert(QString::fromLatin1(SSiteProperty::kPFPhotoPlacementKey), mPhotoPlacement.Serialised());
}

bool SSitePhotoFrame::DecodeProperties(const QVariantMap& encoding)
{
    return CF_GUARDED(false, [&] {
        // Optional texts: absent gives none, any other type than text is refused.
        const auto readText = [&](const char* key, QString* out) {
            if (!mw_SiteEncoding::Has(encoding, key)) {
                *out = QString();
                return true;
            }
            const std::optional<QString> text = mw_SiteEncoding::Text(encoding, key);
            if (!text)
                return false;
            *out = *text;
            return true;
        };
        QString path;
        QString originalPath;
        QString uuid;
        CF_FAIL_IF(!readText(SSiteProperty::kPFPhotoPathKey, &path));
        // An entry that is present but reads as null is turned into an empty, non-null string.
        // Otherwise the empty-photo picture would come back as no photo at all, and DrawPhoto
        // would fail on it.
        if (path.isNull() && mw_SiteEncoding::Has(encoding, SSiteProperty::kPFPhotoPathKey))
            path = QStringLiteral("");
        CF_FAIL_IF(!readText(SSiteProperty::kPFPhotoOriginalPathKey, &originalPath));
        CF_FAIL_IF(!readText(SSiteProperty::kPFPhotoUUIDKey, &uuid));
        // Unlike the texts, the checksum and the placement are required; without either the
        // decoding fails.
        const std::optional<int64_t> crc =
            mw_SiteEncoding::Integer(encoding, SSiteProperty::kPFPhotoCRCKey, 0, UINT32_MAX);
        CF_FAIL_IF(!crc);
        const std::optional<QByteArray> bytes =
            mw_SiteEncoding::Data(encoding, SSiteProperty::kPFPhotoPlacementKey, PhotoPlacement::kStoredSize);
        CF_FAIL_IF(!bytes);
        const std::optional<PhotoPlacement> placement = PhotoPlacement::Deserialise(*bytes);
        // NaN and infinities are refused here, before ComputePhotoPlacement can turn them into an
        // angle or a size.
        CF_FAIL_IF(!placement || !std::isfinite(placement->rotate) || !std::isfinite(placement->scale));
        // The photo's entries are all checked in locals before the base changes the site, and the
        // members are set only after it has succeeded. A refused encoding therefore leaves the
        // photo members as they were.
        if (!SSiteGraphic::DecodeProperties(encoding))
            return false;
        mPhotoPath = path;
        mPhotoOriginalPath = originalPath;
        mPhotoUUID = uuid;
        mPhotoCRC = uint32_t(*crc);
        mPhotoPlacement = *placement;
        return true;
    });
}
