/*
 * Loads a site's picture, joins it with the placement and colours in the engine's graphic record,
 * and draws it by one of four routes: engine, EPS interpreter, bitmap or PDF. The constructor
 * settles the route, turning EPS into vector data where the converter can and leaving bitmaps to
 * be decoded in the draw. Drawing maps the record's placement in place, follows the route and
 * hands the redraw level back to the site. Crops are 16-bit fractions of each side, and the cut
 * bitmap is kept by the site, so a later element can reuse it.
 */
#include "model/SDapGraphic.h"

#include <cmath>

#include <QRect>

#include "engine/core/Calclib.h"
#include "engine/dap/DapRenderer.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"
#include "engine/graphics/cf_Image.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/mw_CGImage.h"
#include "engine/graphics/mw_EPS.h"
#include "engine/graphics/mw_PDF.h"
#include "engine/shapes/BasicShapes.h"
#include "foundation/cf_Failure.h"
#include "model/CheckDapResult.h"
#include "model/SGraphicDataCache.h"
#include "model/SSite.h"

namespace {

constexpr uint16_t kMonoRequest = 0x8000;
constexpr uint16_t kInvalidateRequest = 0x4000;
// Half of the 65536 steps of a full turn; not a draw flag, although kMonoRequest has the same
// value.
constexpr uint16_t kHalfTurn = 0x8000;
constexpr const char* kSourceFile = "RividOri/Source/Sites/SDapGraphic";

// A side moved inwards by a fraction of the extent, rounded to nearest.
int16_t Inset(int16_t side, uint32_t extent, uint16_t fraction, int direction)
{
    // An extent of 1000 with fraction 16384 gives 250. Even 65535 times 65535 plus the rounding
    // term still fits 32 bits, so extents up to 65535 do not overflow.
    const uint32_t inset = (extent * fraction + 0x8000) >> 16;
    return Calclib::SaturateSigned(int64_t(side) + direction * int64_t(inset));
}

// How much of an extent an offset into it is, rounded to nearest and kept below the whole.
uint16_t Fraction(int32_t offset, uint32_t extent)
{
    // A crop side on or outside the full rectangle cuts nothing.
    if (offset <= 0 || extent == 0)
        return 0;
    // 250 of 1000 gives 16384. An offset equal to the extent would give 65536, which the next line
    // holds at 65535 because the cast would turn it into 0. The divisor is cut to 16 bits, so
    // extents must stay below 65536.
    const uint32_t fraction = Calclib::DivideUnsignedRoundedLong(uint32_t(offset) << 16, uint16_t(extent));
    return uint16_t(std::min<uint32_t>(fraction, 0xFFFF));
}

} // namespace

uint16_t SDapGraphic::RedrawWord(const SSite& site, uint16_t drawFlags)
{
    // With both request bits set neither case matches, and the site's own level counts, as it does
    // with no bit set. The mono flag lies outside the mask and has no say here.
    switch (drawFlags & kRedrawRequestMask) {
    case kRedrawAllRequest:
        return SSite::kRedrawAll;
    case kInvalidateRequest:
        return SSite::kRedrawInvalidated;
    default:
        return site.GetSiteStruct().doLevel;
    }
}

SDapGraphic::SDapGraphic(SSite& site, uint16_t drawFlags) : SDapStruct(site, drawFlags)
{
    FillBase();
    const GraphicStruct& graphic = site.GetGraphic();
    mRecord.colorWord = (drawFlags & kMonoRequest) ? graphic.monoColorBits : graphic.polyColorBits;
    // TakeImageData can change both the picture's category and the one in the site's graphic, so
    // the type id is worked out after it.
    if (graphic.names[0] == '\0')
        mStatus = kGraphicDataMissing;
    else
        TakeImageData();
    // The renderer takes the Dap category id for a bitmap; vector data is drawn as a plain Dap graphic.
    mRecord.typeId = mImage.category == mw_Graphic::kEPSVectorCategory ? 0 : site.GetGraphic().category;

    mRecord.cell = GetDefaultAlignment(site);
    CheckDapResult(DaptypeCannedShapeData(&mRecord.shape, site.GetSiteStruct().shapeId));
}

// Leaves out the picture lookup, alignment and shape. The type id set here is also how Update
// knows to rebuild the element the same way.
SDapGraphic::SDapGraphic(SSite& site, uint16_t drawFlags, GroupTag) : SDapStruct(site, drawFlags)
{
    FillBase();
    mStatus = kGraphicDataMissing;
    mRecord.typeId = GraphicStruct::kGroupCategory;
}

SDapGraphic::~SDapGraphic()
{
    mSite.GetSiteStruct().doLevel = mRecord.progress;
}

void SDapGraphic::FillBase()
{
    const SiteStruct& s = mSite.GetSiteStruct();
    const SSite::ColorArray colors = mSite.DrawnColors();
    // Each surface's colour goes into the first slot of its entry.
    for (std::size_t i = 0; i < mColourTable.size(); ++i)
        mColourTable[i][0] = colors[i];
    mRecord.colorTable = mColourTable;
    mRecord.placement = s.placement;
    mRecord.mirror = s.modifiers;
    mRecord.progress = RedrawWord(mSite, mDrawFlags);
}

void SDapGraphic::TakeImageData()
{
    SGraphicDataCache& cache = SGraphicDataCache::Shared();
    mImage = FindImageData(mSite);
    GraphicStruct& graphic = mSite.GetGraphic();
    switch (mImage.category) {
    case mw_Graphic::kEPSCategory:
        mVectorData = cache.DapForEPS(mImage.data);
        if (mVectorData.isEmpty()) {
            // The converter reads only the artwork files it knows; the interpreter draws any other EPS.
            mVectorData = mImage.data;
        } else {
            // The new category sends converted EPS to the engine. EPS that was not converted keeps
            // its category and goes to the interpreter.
            mImage.category = mw_Graphic::kEPSVectorCategory;
            graphic.category = GraphicStruct::kDapCategory;
        }
        break;
    case mw_Graphic::kBitmapCategory:
        // The image is decoded when drawn: at the size the device shows it, or whole when a crop is cut
        // from it.
        mDecodable = cf_Image::EncodedImageSize(mImage.data).isValid();
        // The category changes before anything is decoded. An image whose size cannot be read
        // leaves mDecodable false and is marked missing below.
        mImage.category = mw_Graphic::kBitmapCachedCategory;
        break;
    case mw_Graphic::kBitmapCachedCategory:
        break;
    case mw_Graphic::kPDFCategory:
        graphic.category = GraphicStruct::kPDFCategory;
        break;
    case mw_Graphic::kEPSVectorCategory:
        mVectorData = mImage.data;
        graphic.category = GraphicStruct::kDapCategory;
        break;
    default:
        // The check below still runs, finds mVectorData empty and marks the picture missing.
        CReportError::ReportError(kSourceFile, __LINE__);
        break;
    }
    // Set after the switch because mVectorData gets its bytes there. Assigning mVectorData again
    // later would leave this view pointing at the old bytes.
    mRecord.graphicData = {reinterpret_cast<const uint8_t*>(mVectorData.constData()),
                           std::size_t(mVectorData.size())};
    // The data sits in a different place for each category: a decoded or decodable image for
    // bitmaps, the raw bytes for PDF, and mVectorData for the rest.
    const bool hasData = mImage.category == mw_Graphic::kBitmapCachedCategory
                             ? !mRecord.image.isNull() || mDecodable
                         : mImage.category == mw_Graphic::kPDFCategory ? !mImage.data.isEmpty()
                                                                       : !mVectorData.isEmpty();
    if (!hasData)
        mStatus = kGraphicDataMissing;
}

void SDapGraphic::GetBoundingRect(Rect* bounds)
{
    CheckDapResult(DaptypeBoundGraphic(bounds, &mRecord));
}

void SDapGraphic::MapBoundingRect(Rect* bounds, const Mapping& mapping)
{
    RotangleMapPlacement(&mRecord.placement, mapping.source, mapping.destination);
    GetBoundingRect(bounds);
}

void SDapGraphic::Draw(const Mapping& mapping)
{
    RotangleMapPlacement(&mRecord.placement, mapping.source, mapping.destination);
    {
        // The block ends the saved state's life right after the picture, before the site is
        // touched.
        const GContext::SavedState saved(d_Quartz::theContext);
        DrawPicture();
    }
    mSite.GetSiteStruct().doLevel = mRecord.progress;
}

void SDapGraphic::DrawPicture()
{
    switch (mImage.category) {
    case mw_Graphic::kEPSCategory: {
        // A copy takes the mirrored placement. Written into mRecord, it would be mirrored again by
        // the next draw.
        DapGraphic graphic = mRecord;
        graphic.placement = MirroredPlacement();
        CheckDapResult(uint16_t(mw_EPS::DrawGraphic(graphic, nullptr, nullptr)));
        break;
    }
    case mw_Graphic::kBitmapCachedCategory:
        // Level 0 means there is nothing to redraw. A bitmap whose type id lies outside 226 to 252
        // is not drawn either.
        if (IsBitmapType(mRecord.typeId) && mRecord.progress != 0)
            DrawCGImage();
        break;
    case mw_Graphic::kPDFCategory:
        // Failures are reported where they happen; the site keeps what was drawn.
        mw_PDF::Draw(d_Quartz::theContext, mImage.data, MirroredPlacement(), mRecord.cell);
        break;
    case mw_Graphic::kEPSVectorCategory:
        // The engine gets mRecord itself, mirror flags included, and can change its progress,
        // which Draw then stores. The other routes leave progress as it was.
        CheckDapResult(DaptypeDrawGraphic(&mRecord));
        break;
    default:
        CReportError::ReportError(kSourceFile, __LINE__);
        break;
    }
}

Placement SDapGraphic::MirroredPlacement() const
{
    // A vertical mirror is a horizontal one turned half round.
    Placement placement = mRecord.placement;
    const bool horizontal = (mRecord.mirror & DapGraphic::kMirrorHorizontal) != 0;
    const bool vertical = (mRecord.mirror & DapGraphic::kMirrorVertical) != 0;
    // One mirror alone flips the stretch; two cancel out and leave just the half turn below. The
    // negation is saturated, since -32768 has no positive 16-bit counterpart: it becomes 32767.
    if (horizontal != vertical)
        placement.xStretch = Calclib::SaturateSigned(-int32_t(placement.xStretch));
    if (vertical)
        placement.baselineAngle = Calclib::Angle(placement.baselineAngle + kHalfTurn);
    return placement;
}

// False covers both a failure caught by the guard and a bitmap with nothing to draw. A placeholder
// counts as drawn and gives true.
bool SDapGraphic::DrawCGImage()
{
    return CF_GUARDED(false, [&] {
        const Placement placement = MirroredPlacement();
        GContext* context = d_Quartz::theContext;
        CF_FAIL_IF(!context);
        const bool cropped = mSite.GetSiteStruct().isCropped;
        // A crop cut once is kept by its site: the whole image is not needed again.
        if (const cf_AutoRef<QImage> crop = cropped ? mSite.GetCroppedImage() : cf_AutoRef<QImage>())
            return mw_CGImage::DrawGraphic(context, *crop, placement, nullptr, nullptr,
                                           mw_CGImage::Fit::Stretch) == 0;
        // The decoded image stays in the record, so another draw by this element does not ask for
        // it again.
        if (mRecord.image.isNull() && mDecodable) {
            // A crop is cut from the whole image.
            const double scale = cropped ? 0.0 : context->rasterScale();
            // A frame 100.4 units wide at raster scale 2 needs 200.8 pixels, so 201 are asked for.
            // With a crop the scale is 0 and the size stays unset, which asks for the whole image.
            const QSizeF shown = mw_CGImage::ImageFrame(placement).size() * scale;
            const QSize minimum =
                scale > 0 ? QSize(int(std::ceil(shown.width())), int(std::ceil(shown.height()))) : QSize();
            SGraphicDataCache& cache = SGraphicDataCache::Shared();
            // Away from the screen the image is fetched at once: a finished page cannot be redrawn
            // when a later decode arrives.
            if (!cf_PdfDrawing::DrawingForScreen()) {
                mRecord.image = cache.ImageForData(mImage.data, minimum);
            } else if (std::optional<QImage> kept = cache.KeptImageForData(mImage.data, minimum)) {
                mRecord.image = *std::move(kept);
            } else {
                // A screen never decodes an outside picture itself: a placeholder stands in until the
                // decode made elsewhere arrives. One that failed lately draws as failed.
                CF_FAIL_IF(!cache.DecodeSoon(mImage.data, minimum));
                // The record's image stays null, so the next draw comes back here and asks the
                // cache again.
                mw_PDF::DrawPlaceholder(context, QSizeF(), placement, 0);
                return true;
            }
        }
        if (mRecord.image.isNull())
            return false;
        const QImage image = cropped ? GetCroppedImage(mw_CGImage::ImageFrame(placement)) : mRecord.image;
        CF_FAIL_IF(image.isNull());
        return mw_CGImage::DrawGraphic(context, image, placement, nullptr, nullptr,
                                       mw_CGImage::Fit::Stretch) == 0;
    });
}

QImage SDapGraphic::GetCroppedImage(const QRectF& frame)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(!d_Quartz::theContext);
        if (const cf_AutoRef<QImage> cached = mSite.GetCroppedImage())
            return *cached;
        // The crop is measured in the frame the bitmap is drawn in, before it is turned or mirrored.
        Rect crop;
        ExpandCropRect(&crop, CGRect2Rect(frame), mSite.GetSiteStruct().crop);
        const QRectF c = Rect2CGRect(crop);
        CF_FAIL_IF(frame.width() <= 0 || frame.height() <= 0);
        // Image pixels per frame unit. The size check above must come first, as it keeps these
        // divisions from dividing by zero.
        const double sx = mRecord.image.width() / frame.width();
        const double sy = mRecord.image.height() / frame.height();
        // With an image 800 pixels wide in a frame 200 wide, a crop starting 50 units in starts at
        // pixel 200. Rounding outwards to whole pixels can pass the image's edge, hence the
        // intersection.
        const QRect cut = QRectF(sx * (c.left() - frame.left()), sy * (c.top() - frame.top()), sx * c.width(),
                                 sy * c.height())
                              .toAlignedRect()
                              .intersected(mRecord.image.rect());
        // A crop that leaves no pixels fails before the site is given an image to keep.
        CF_FAIL_IF(cut.isEmpty());
        // The copy has its own pixels, so the site does not hold on to the whole picture.
        const QImage image = mRecord.image.copy(cut);
        mSite.SetCroppedImage(image);
        return image;
    });
}

// The inverse of ExpandCropRect. For a full side from 0 to 1000 and a crop from 250 to 900, the
// left fraction is 16384 and the right one 6554; expanding them gives 250 and 900 again. Parts of
// the crop outside the full rectangle are ignored.
void SDapGraphic::MakeCropRect(Unrectangle* fractions, const Rect& full, const Rect& crop)
{
    const uint32_t width = uint32_t(std::abs(full.Width()));
    const uint32_t height = uint32_t(std::abs(full.Height()));
    fractions->left = Fraction(int32_t(std::max(crop.left, full.left)) - full.left, width);
    fractions->top = Fraction(int32_t(std::max(crop.top, full.top)) - full.top, height);
    fractions->right = Fraction(int32_t(full.right) - std::min(crop.right, full.right), width);
    fractions->bottom = Fraction(int32_t(full.bottom) - std::min(crop.bottom, full.bottom), height);
}

void SDapGraphic::ExpandCropRect(Rect* out, const Rect& full, const Unrectangle& fractions)
{
    const uint32_t width = uint32_t(std::abs(full.Width()));
    const uint32_t height = uint32_t(std::abs(full.Height()));
    out->left = Inset(full.left, width, fractions.left, 1);
    out->right = Inset(full.right, width, fractions.right, -1);
    out->top = Inset(full.top, height, fractions.top, 1);
    out->bottom = Inset(full.bottom, height, fractions.bottom, -1);
}

void SDapGraphic::GetCropRect(Rect* out, const Mapping& mapping)
{
    Rect full;
    GetBoundingRect(&full);
    const Unrectangle& u = mSite.GetSiteStruct().crop;
    Unrectangle turned = u;
    // The bounds are those of the turned picture, while the crop is stored for the unturned one.
    // Each quarter turn therefore moves the four cuts on by one side. The mask makes five quarter
    // turns count as one.
    switch (mapping.destination.quarterTurns & 3) {
    case 1:
        turned = Unrectangle{u.bottom, u.left, u.top, u.right};
        break;
    case 2:
        turned = Unrectangle{u.right, u.bottom, u.left, u.top};
        break;
    case 3:
        turned = Unrectangle{u.top, u.right, u.bottom, u.left};
        break;
    default:
        break;
    }
    ExpandCropRect(out, full, turned);
}

void SDapGraphic::Update(const SMergeValues*)
{
    // A group must not go through the public constructor, which would look for a picture. The
    // group constructor is protected and out of reach of make_unique, hence the plain new.
    std::unique_ptr<SDapGraphic> fresh =
        mRecord.typeId == GraphicStruct::kGroupCategory
            ? std::unique_ptr<SDapGraphic>(new SDapGraphic(mSite, mDrawFlags, GroupTag{}))
            : std::make_unique<SDapGraphic>(mSite, mDrawFlags);
    CheckDapResult(DaptypeUpdateGraphic(&fresh->mRecord, &mRecord));
    // Copied so that both destructors store the same level: the fresh element's on leaving here,
    // this one's later.
    mRecord.progress = fresh->mRecord.progress;
    mSite.GetSiteStruct().doLevel = mRecord.progress;
}
