/*
 * Implements one placed item of a panel: a fixed record with kind, placement, effect, colours and
 * gradient, a graphic record for some kinds, and extended properties. Drawing and bounds go
 * through a temporary element built from the site, which is then mapped and drawn. Many edits set
 * the redraw level doLevel, and a completed draw resets it. Colours live in the record, but for
 * graphics and photo frames the colour bits of the graphic record decide how they are used. Much
 * of the work runs in guarded bodies, where a failed check ends in a fallback result.
 */
#include "model/SSite.h"

#include <algorithm>
#include <cstdlib>

#include <QColor>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/DaptypePlacement.h"
#include "engine/dap/DapReader.h"
#include "engine/device/ColorArrays.h"
#include "engine/device/DrawColors.h"
#include "engine/effects/DaptypeEffects.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"
#include "engine/entry/TypeResult.h"
#include "foundation/cf_Failure.h"
#include "model/CheckDapResult.h"
#include "model/SDapBasicShape.h"
#include "model/SDapStruct.h"
#include "model/SSiteProperty.h"
#include "model/mw_SiteEncoding.h"

namespace {

// Marks a graphic file reference that is complete in itself, so MiscGraphicPath returns it without
// adding a name and extension.
constexpr char kEmbeddedReference[] = "?ResID=";

// Saves the open drawing context's state, if any, for one empty-frame drawing.
class StEmptyFrameState
{
public:
    // The context is remembered so that the destructor restores the very one that was saved, even
    // if theContext is changed in between. It may be null, and then nothing is saved or restored.
    StEmptyFrameState() : mContext(d_Quartz::theContext)
    {
        if (!mContext)
            return;
        mContext->saveGState();
        mContext->setLineWidth(1);
        mContext->setStrokeColor(QColor::fromRgbF(0, 0, 1, 1));
        mContext->setFillColor(QColor::fromRgbF(0, 0, 1, 1));
    }
    // Balances the save on every way out of the scope, including an exception thrown by a drawing
    // call or by the marks callback.
    ~StEmptyFrameState()
    {
        if (mContext)
            mContext->restoreGState();
    }
    // A copy would restore the same saved state a second time.
    StEmptyFrameState(const StEmptyFrameState&) = delete;
    StEmptyFrameState& operator=(const StEmptyFrameState&) = delete;

private:
    GContext* mContext;
};

QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

// New sites and GetDefaultEffectForSiteType both start from this value, so a change here affects
// both.
const SGradientData SSite::kDefaultGradient = {
    0, {9994, 15925, 34111}, {65535, 65535, 65535}, {0, 0, 0}, 1, 45, 50, 50};

// The kind shares the flags word with the alterable bit, so both are set together. The redraw
// level starts at kRedrawAll so that a new site counts as undrawn.
SSite::SSite(uint16_t kind) : mSiteStruct(SiteStruct::Zeroed())
{
    mSiteStruct.flags = uint16_t(kind | kAlterable);
    mSiteStruct.doLevel = kRedrawAll;
    mSiteStruct.placement.xStretch = Placement::kUnitStretch;
    mSiteStruct.placement.type = Placement::kRectangle;
    mSiteStruct.alignment = kDefaultAlignment;
    mSiteStruct.isCropped = 0;
    mSiteStruct.gradientData = kDefaultGradient;
}

// Delegates first, so whatever is not passed in keeps the defaults. A site that carries insertion
// hints starts with the inserted alignment instead of the default one. The last two parameters are
// ignored.
SSite::SSite(uint16_t kind, uint16_t internalStatus, APoint pivot, uint16_t length, uint16_t breadth, int,
             const char*)
    : SSite(kind)
{
    mSiteStruct.internalStatus = internalStatus;
    mSiteStruct.placement.pivot = pivot;
    mSiteStruct.placement.length = length;
    mSiteStruct.placement.breadth = breadth;
    if (internalStatus & kInsertionHints)
        mSiteStruct.alignment = kInsertedAlignment;
}

// Properties and record are copied, but the cropped image is not: the copy starts without one.
SSite::SSite(const SSite& source) : mw_ExPropertyContainer(source), mSiteStruct(source.mSiteStruct) {}

SSite::~SSite() = default;

// The new record may describe another picture, so the cropped image and clipping path made for the
// old one are dropped. The kind is taken over unchecked; DecodeProperties does check it for stored
// records.
void SSite::SetSiteStruct(const SiteStruct& record)
{
    mSiteStruct = record;
    ResetCroppedImage();
    ResetClippingPath();
}

// The kinds whose text accessors work on a graphic record. Groups and fills are not among them,
// and the text setters treat them as special cases.
bool SSite::IsGraphicKind() const
{
    switch (Kind()) {
    case kLegacyGraphicKind:
    case kGraphicKind:
    case kBasicShapeKind:
    case kPhotoFrameKind:
        return true;
    default:
        return false;
    }
}

// Reading a site without a graphic yields one shared, constant empty record, so callers need no
// null test and nothing is reported.
const GraphicStruct& SSite::GetGraphic() const
{
    if (const GraphicStruct* record = GraphicRecord())
        return *record;
    static const GraphicStruct sNoGraphic;
    return sNoGraphic;
}

// Writes into the scratch record reach no site, which is why this overload reports where the const
// one stays silent. A reference to it must not be kept: the next such call clears it.
GraphicStruct& SSite::GetGraphic()
{
    if (GraphicStruct* record = GraphicRecord())
        return *record;
    // One scratch record for every site without a graphic, cleared on each call.
    static GraphicStruct sZeroGraphic;
    sZeroGraphic = GraphicStruct();
    CReportError::ReportError(__FILE__, __LINE__);
    return sZeroGraphic;
}

void SSite::SetFlag(uint16_t bit, bool on)
{
    // Integer promotion turns ~bit into an int, so the result is cast back to the 16 bits of the
    // flags word.
    mSiteStruct.flags = on ? uint16_t(mSiteStruct.flags | bit) : uint16_t(mSiteStruct.flags & ~bit);
}

// Placement.

void SSite::SetPlacement(const Placement& placement)
{
    mSiteStruct.placement = placement;
}

// Changes the type alone and leaves length and breadth as they are. ChangePlacementType runs the
// conversion and enforces a minimum size.
void SSite::SetPlacementType(uint8_t type)
{
    mSiteStruct.placement.type = type;
}

void SSite::ChangePlacementType(uint8_t type)
{
    CF_GUARDED_VOID([&] {
        // The conversion works on a copy, which is stored only after its result has been checked,
        // so a failed conversion leaves the site's placement as it was.
        Placement placement = mSiteStruct.placement;
        CheckDapResult(DaptypeChangePlacementType(&placement, type));
        // A converted placement may have no extent in one direction; a breadth of 0, for example,
        // becomes 1, so the site keeps a size that can be scaled.
        placement.length = std::max<uint16_t>(placement.length, 1);
        placement.breadth = std::max<uint16_t>(placement.breadth, 1);
        SetPlacement(placement);
    });
}

void SSite::SetPivot(APoint pivot)
{
    mSiteStruct.placement.pivot = pivot;
}

void SSite::LikewiseEditPlacement(const Placement& before, const Placement& after)
{
    CF_GUARDED_VOID(
        [&] { CheckDapResult(DaptypeLikewiseEditPlacement(&mSiteStruct.placement, &before, &after)); });
}

void SSite::GroupEditPlacement(const Placement& oldGroup, const Placement& newGroup, int16_t mode)
{
    CF_GUARDED_VOID([&] {
        // The call needs somewhere to write this value, but nothing here reads it afterwards.
        uint16_t grab = 0;
        CheckDapResult(DaptypeGroupEditPlacement(&mSiteStruct.placement, &grab, &oldGroup, &newGroup, mode));
    });
}

void SSite::FitPlacement(const Rect& rect)
{
    CF_GUARDED_VOID([&] { CheckDapResult(DaptypeFitPlacementToRectangle(&mSiteStruct.placement, &rect)); });
}

void SSite::Maximize(const Rect& rect)
{
    CF_GUARDED_VOID([&] {
        mSiteStruct.alignment = kInsertedAlignment;
        // The placement is rebuilt from the rectangle at unit stretch rather than adjusted.
        // Centring works on that new placement, so the two calls cannot change places.
        CheckDapResult(
            DaptypeBuildRectanglePlacement(&mSiteStruct.placement, &rect, Placement::kUnitStretch));
        CheckDapResult(DaptypeCenterPlacement(&mSiteStruct.placement, 0, 0));
    });
}

// Despite its name this changes no placement: it reports the largest size with the image's aspect
// that fits the site's frame. A null image leaves both outputs untouched, so callers should set
// them beforehand.
void SSite::RecalcPlacementFromImageAspect(const QImage& image, int32_t* height, int32_t* width) const
{
    if (image.isNull())
        return;
    Rect frame;
    // A rotated placement is measured by its righted bounds, because the upright box around a
    // turned frame would be larger than the frame itself.
    if (mSiteStruct.placement.baselineAngle != 0)
        Calclib::BoundRightedPlacement(&frame, mSiteStruct.placement);
    else
        Calclib::BoundPlacement(&frame, mSiteStruct.placement);
    // Rect holds 16-bit coordinates, so a side longer than 32767 pixels is cut to that value
    // instead of wrapping to a negative one.
    const Rect imageRect{0, 0, int16_t(std::min(image.height(), 0x7FFF)),
                         int16_t(std::min(image.width(), 0x7FFF))};
    CalcMaxRect(height, width, frame, imageRect);
}

// Fits the image into the frame with its aspect kept, trying the full frame height first. For a
// frame 200 high and 300 wide and an image 100 high and 200 wide, full height needs width 400,
// which is too wide, so the result is width 300 and height 150. An image without extent gives 0
// and 0.
void SSite::CalcMaxRect(int32_t* height, int32_t* width, const Rect& frame, const Rect& image)
{
    // Absolute values let flipped rectangles through. The arithmetic is 64-bit because the product
    // of two 16-bit extents can exceed 32 bits.
    const int64_t h = std::abs(image.Height());
    const int64_t w = std::abs(image.Width());
    const int64_t frameHeight = std::abs(frame.Height());
    const int64_t frameWidth = std::abs(frame.Width());
    *height = 0;
    *width = 0;
    if (h != 0) {
        *height = int32_t(frameHeight);
        *width = int32_t(w * frameHeight / h);
        if (frameWidth >= *width)
            return;
    }
    // Reached when the full-height fit is too wide or the image has no height. Full frame width
    // then decides, and the height follows from it.
    if (w != 0) {
        *width = int32_t(frameWidth);
        *height = int32_t(frameWidth * h / w);
    }
}

void SSite::ScalePlacement(uint16_t oldWidth, uint16_t oldHeight, uint16_t newWidth, uint16_t newHeight,
                           uint8_t proportional)
{
    // A site that is not alterable keeps its placement when the panel size changes, and its redraw
    // level is left alone too.
    if (!IsAlterable())
        return;
    CF_GUARDED_VOID([&] {
        uint16_t grab = 0;
        // Any nonzero proportional value selects mode 2 and zero selects mode 0. The redraw level
        // is set only after the result has passed its check.
        CheckDapResult(DaptypeLayoutEditPlacement(&mSiteStruct.placement, &grab, oldWidth, oldHeight,
                                                  newWidth, newHeight, proportional ? 2 : 0));
        mSiteStruct.doLevel = kRedrawAll;
    });
}

void SSite::IntersectRect(const Rect&)
{
    // The rectangle itself is not examined. The level is only ever raised here, so a stronger
    // redraw that is already pending is not weakened.
    if (mSiteStruct.doLevel < kRedrawInvalidated)
        mSiteStruct.doLevel = kRedrawInvalidated;
}

// Drawing and bounds.

std::unique_ptr<SDapStruct> SSite::BuildElement(const SMergeValues* values, uint16_t drawFlags)
{
    return SDapStruct::BuildDapStructure(*this, values, drawFlags);
}

// If no element can be built the rectangle keeps its old contents, so callers should initialise
// it. The draw flags are 0, without the kDrawForReal bit that DrawGuarded adds.
void SSite::GetBounds(Rect* bounds, const SMergeValues* values)
{
    CF_GUARDED_VOID([&] {
        if (std::unique_ptr<SDapStruct> element = BuildElement(values, 0))
            element->GetBoundingRect(bounds);
    });
}

void SSite::CalcBoundingRect(const Mapping& mapping, const SMergeValues* values)
{
    CF_GUARDED_VOID([&] {
        Rect bounds;
        if (std::unique_ptr<SDapStruct> element = BuildElement(values, 0))
            element->MapBoundingRect(&bounds, mapping);
        // Leaves a margin of one unit on each side: 10, 20, 50, 80 (top, left, bottom, right)
        // becomes 9, 19, 51, 81. The result is kept in the record in mapped coordinates, so it
        // must be recalculated when the mapping changes.
        bounds.top = int16_t(bounds.top - 1);
        bounds.left = int16_t(bounds.left - 1);
        bounds.bottom = int16_t(bounds.bottom + 1);
        bounds.right = int16_t(bounds.right + 1);
        mSiteStruct.bounds = bounds;
    });
}

void SSite::DrawEmpty(const Mapping& mapping)
{
    DrawEmptyFrame(mapping, {});
}

void SSite::DrawEmptyFrame(const Mapping& mapping, const std::function<void(const Placement& mapped)>& marks)
{
    // A hidden site, or one with no redraw pending, gets no frame, and marks is not called for it
    // either.
    if (IsHidden() || mSiteStruct.doLevel == kRedrawNothing)
        return;
    CF_GUARDED_VOID([&] {
        StEmptyFrameState state;
        // Mapping is done on a copy; the record must stay in layout coordinates or it would be
        // mapped again at the next draw.
        Placement mapped = mSiteStruct.placement;
        SDapStruct::RotangleMapPlacement(&mapped, mapping.source, mapping.destination);
        CheckDapResult(DaptypeDrawPlacement(&mapped, 0));
        // DrawEmpty passes an empty function, and calling one of those throws.
        if (marks)
            marks(mapped);
        // Marks the site as drawn, so a second request for the frame returns at once until
        // something raises the level again.
        mSiteStruct.doLevel = kRedrawNothing;
    });
}

void SSite::Draw(const Mapping& mapping, uint16_t drawFlags, const SMergeValues* values)
{
    // Basic shapes and fills take their default colours once (their element clears the flag). Graphics
    // and photo frames keep following them: they are drawn with DrawnColors and their codes stay as read.
    if ((mSiteStruct.internalStatus & kDefaultColors) && !KeepsColorsInGraphic())
        ReloadDefaultColors();
    if (IsHidden()) {
        if (!(drawFlags & kNoEmptyFrame))
            DrawEmpty(mapping);
        mSiteStruct.internalStatus &= uint16_t(~kDrawIncomplete);
    } else {
        DrawGuarded(mapping, drawFlags, values);
    }
    // A draw that threw leaves kDrawIncomplete as it found it. While that bit is set the redraw
    // level stays, so the site still counts as needing to be drawn.
    if (!(mSiteStruct.internalStatus & kDrawIncomplete))
        mSiteStruct.doLevel = kRedrawNothing;
}

// Catches whatever a site's element throws, so one site that cannot be drawn does not end the
// drawing of those after it. The failure is reported, and an empty frame stands in unless
// kNoEmptyFrame forbids it.
void SSite::DrawGuarded(const Mapping& mapping, uint16_t drawFlags, const SMergeValues* values)
{
    try {
        // The extra bit tells the builder that this element will be drawn, while the bounds
        // methods build theirs with flags 0. With no element at all an empty frame is requested
        // whatever the flags say; with missing graphic data, kNoEmptyFrame makes the element draw
        // itself instead.
        std::unique_ptr<SDapStruct> element = BuildElement(values, uint16_t(drawFlags | kDrawForReal));
        if (!element)
            DrawEmpty(mapping);
        else if (element->Status() == SDapStruct::kGraphicDataMissing && !(drawFlags & kNoEmptyFrame))
            DrawEmpty(mapping);
        else
            element->Draw(mapping);
        mSiteStruct.internalStatus &= uint16_t(~kDrawIncomplete);
    } catch (...) {
        CReportError::ReportError(__FILE__, __LINE__, 0ul);
        if (!(drawFlags & kNoEmptyFrame))
            DrawEmpty(mapping);
    }
}

// Takes over the look but not the rest: placement, monochrome colours, gradient and current
// surface remain this site's own.
void SSite::SetCalendarDiskInfo(const SSite& other)
{
    mSiteStruct.modifiers = other.mSiteStruct.modifiers;
    mSiteStruct.effectId = other.mSiteStruct.effectId;
    mSiteStruct.shapeId = other.mSiteStruct.shapeId;
    mSiteStruct.alignment = other.mSiteStruct.alignment;
    mSiteStruct.colors = other.mSiteStruct.colors;
}

// Kind switching and flags.

void SSite::SetGraphicSite()
{
    // Read before any flag is changed, since the later test needs the old kind. Other kinds are
    // turned away because only these two may be exchanged for one another.
    const uint16_t kind = Kind();
    if (kind != kGraphicKind && kind != kBasicShapeKind)
        return;
    SetFlag(kBasicShapeKind, false);
    // A site that already was a graphic keeps its surface and colours. Only a real switch resets
    // them, and the open surface is then worked out by GetCurrentSurface when it is first asked
    // for.
    if (kind != kGraphicKind) {
        SetFlag(kGraphicKind, true);
        mSiteStruct.currentSurface = kNoSurface;
        SetupCustomColors();
    }
}

// Switches the kind alone; colours and current surface stay. SetBasicShapeColors acts only on
// basic shapes, so it has an effect only after this call.
void SSite::SetBasicShapeSite()
{
    const uint16_t kind = Kind();
    if (kind != kGraphicKind && kind != kBasicShapeKind)
        return;
    SetFlag(kGraphicKind, false);
    SetFlag(kBasicShapeKind, true);
}

void SSite::SetIsPlaceholder(bool placeholder)
{
    // Kept as an extended property rather than in the fixed record, whose stored size therefore
    // does not change.
    SetExPropertyWithOptions(SSiteProperty::kIsPlaceholderKey, placeholder, kSavedInDocument);
}

bool SSite::IsPlaceholder() const
{
    // A site that never had the property set counts as no placeholder.
    const cf_AutoRef<QVariant> value = GetExProperty(SSiteProperty::kIsPlaceholderKey);
    return value && value->toBool();
}

// Runtime references.

SSite::CropKey SSite::CurrentCropKey() const
{
    // Gathers what a cropped image is valid for: placement, crop, and the picture's category and
    // names. A new input to the cropping must be added here, or an outdated image would still
    // match.
    CropKey key;
    key.placement = mSiteStruct.placement;
    key.crop = mSiteStruct.crop;
    key.isCropped = mSiteStruct.isCropped;
    if (const GraphicStruct* graphic = GraphicRecord()) {
        key.category = graphic->category;
        key.names = graphic->names;
    }
    return key;
}

// Staleness is found on reading, so code that edits the placement or crop need not reset the
// image. An image whose key no longer matches is dropped and an empty reference returned.
cf_AutoRef<QImage> SSite::GetCroppedImage() const
{
    if (mCroppedImage && !(mCroppedImageKey == CurrentCropKey()))
        mCroppedImage.reset();
    return mCroppedImage;
}

// The key is taken from the record as it is now, so placement, crop and names must already be
// those the image was made with.
void SSite::SetCroppedImage(const QImage& image)
{
    mCroppedImage.reset(image);
    mCroppedImageKey = CurrentCropKey();
}

void SSite::ResetCroppedImage()
{
    mCroppedImage.reset();
}

// Graphic-record texts.

template <class Read> QString SSite::ReadGraphicText(Read&& read)
{
    // A group has no texts and answers with an empty one without failing, while other kinds
    // without a graphic fail. The empty string is deliberately not null, because the setters
    // refuse null and a value read here can be passed back.
    return CF_GUARDED(QString(""), [&] {
        if (Kind() == kGroupKind)
            return QString("");
        CF_FAIL_IF(!IsGraphicKind());
        return QString::fromUtf8(read(GetGraphic()));
    });
}

bool SSite::SetGraphicText(GraphicStruct::TextField GraphicStruct::*field, const QString& text)
{
    return CF_GUARDED(false, [&] {
        // Null counts as a missing argument and is refused, whereas empty text is a valid value
        // that clears the field.
        CF_FAIL_IF(text.isNull());
        // A group has nowhere to keep the text, so clearing succeeds and anything else fails
        // instead of being lost silently.
        if (Kind() == kGroupKind) {
            CF_FAIL_IF(!text.isEmpty());
            return true;
        }
        CF_FAIL_IF(!IsGraphicKind());
        GraphicStruct::SetText(GetGraphic().*field, Utf8(text));
        return true;
    });
}

bool SSite::SetGraphicNames(const QString& text, bool name)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(text.isNull());
        // Name and file reference share the one names field, so replacing either means writing
        // both; the flag tells which one the text is for. Groups and fills are handled first
        // because they do not store them.
        const uint16_t kind = Kind();
        if (kind == kGroupKind || kind == kFillKind) {
            // A group takes any name (it has none to keep); otherwise only the empty text clears.
            CF_FAIL_IF((kind == kFillKind || !name) && !text.isEmpty());
            if (GraphicStruct* graphic = GraphicRecord())
                graphic->names.fill('\0');
            return true;
        }
        CF_FAIL_IF(!IsGraphicKind());
        GraphicStruct& graphic = GetGraphic();
        // A name that does not fit whole is refused, and the record stays as it was. The file reference
        // names the picture: one that fits on its own is kept, and the name gives way (reported).
        GraphicStruct changed = graphic;
        // The half that does not change is read from the untouched record while the copy is being
        // written.
        const GraphicStruct::NamesFit fit = name ? changed.SetNames(Utf8(text), graphic.GraphicFile())
                                                 : changed.SetNames(graphic.GraphicName(), Utf8(text));
        // The two halves are treated differently: a name that fits only in part fails and changes
        // nothing, while a file reference that pushes out the name is stored, reported and
        // answered with true.
        CF_FAIL_IF(fit == GraphicStruct::NamesFit::kRefused ||
                   (name && fit != GraphicStruct::NamesFit::kWhole));
        graphic = changed;
        if (fit != GraphicStruct::NamesFit::kWhole)
            CReportError::ReportError(__FILE__, __LINE__);
        return true;
    });
}

bool SSite::SetSiteUUID(const QString& text)
{
    return SetGraphicText(&GraphicStruct::siteUUID, text);
}

QString SSite::GetSiteUUID()
{
    return ReadGraphicText(
        [](const GraphicStruct& graphic) { return GraphicStruct::Text(graphic.siteUUID); });
}

bool SSite::SetResourcePath(const QString& text)
{
    // Null text is handed on as null bytes, so the UTF-8 variant refuses it; empty text goes
    // through and clears the path.
    return SetResourcePathUtf8(text.isNull() ? QByteArray() : Utf8(text));
}

bool SSite::SetResourcePathUtf8(const QByteArray& text)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(text.isNull());
        // Kinds without a graphic record accept the path and store nothing, yet the answer is
        // still true. A caller cannot conclude from true that GetResourcePath will return the
        // text.
        if (IsGraphicKind())
            GraphicStruct::SetText(GetGraphic().resourcePath, text);
        return true;
    });
}

QString SSite::GetResourcePath() const
{
    // Tested here so that other kinds get an empty text without a failure being raised.
    if (!IsGraphicKind())
        return QString("");
    return QString::fromUtf8(GraphicStruct::Text(GetGraphic().resourcePath));
}

bool SSite::SetMiscOriginalPath(const QString& text)
{
    return SetGraphicText(&GraphicStruct::originalPath, text);
}

QString SSite::MiscOriginalPath()
{
    return ReadGraphicText(
        [](const GraphicStruct& graphic) { return GraphicStruct::Text(graphic.originalPath); });
}

bool SSite::SetMiscGraphicName(const QString& text)
{
    return SetGraphicNames(text, true);
}

bool SSite::SetMiscGraphicFile(const QString& text)
{
    return SetGraphicNames(text, false);
}

QString SSite::MiscGraphicFile()
{
    return ReadGraphicText([](const GraphicStruct& graphic) { return graphic.GraphicFile(); });
}

QString SSite::MiscGraphicPath() const
{
    return CF_GUARDED(QString(""), [&] {
        CF_FAIL_IF(!IsGraphicKind());
        const GraphicStruct& graphic = GetGraphic();
        const QString file = QString::fromUtf8(graphic.GraphicFile());
        // A file reference with a dot anywhere, or with the embedded marker, is used as it stands.
        // Otherwise the reference is a container and the name an entry in it: "Flowers" and "Rose"
        // give "Flowers:Rose.eps".
        if (file.contains('.') || file.contains(kEmbeddedReference))
            return file;
        return QString(file + ':' + QString::fromUtf8(graphic.GraphicName()) + ".eps");
    });
}

QString SSite::MiscGraphicPOSIXPath() const
{
    return CF_GUARDED(QString(""), [&] {
        QString path = MiscGraphicPath();
        // MiscGraphicPath answers with an empty text when it fails, and this turns that into a
        // failure here as well.
        CF_FAIL_IF(path.isEmpty());
        // Replaces each colon in the text, so "Flowers:Rose.eps" becomes "Flowers/Rose.eps".
        // References that MiscGraphicPath returned unchanged go through the same replacement.
        return path.replace(':', '/');
    });
}

uint16_t SSite::GetGraphicData(GraphicData*, int16_t, uint8_t)
{
    return CF_GUARDED(uint16_t(TYPERESULT_DATA_INVALID), [&]() -> uint16_t {
        const GraphicStruct* graphic = GraphicRecord();
        CF_FAIL_IF(!graphic || graphic->GraphicName().isEmpty());
        const uint16_t category = graphic->category;
        const bool bitmap =
            category == 238 || category == 239 || category == 241 || category == 242 || category == 246;
        CF_FAIL_IF(bitmap);
        CF_FAIL();
    });
}

bool SSite::FitFrameToGraphic()
{
    GraphicData data;
    return GetGraphicData(&data, 0, 0) == TYPERESULT_OK;
}

// Effect records.

SEffectData SSite::GetEffectData() const
{
    SEffectData data;
    data.effectId = mSiteStruct.effectId;
    // Derived from the site's kind, not stored. SetEffectData therefore ignores this field on the
    // way back.
    data.effectType = SDapStruct::EffectFor(Kind());
    data.isDefaultColor = (mSiteStruct.internalStatus & kDefaultColors) ? 1 : 0;
    data.colors = mSiteStruct.colors;
    data.gradientData = mSiteStruct.gradientData;
    return data;
}

SEffect SSite::GetEffect() const
{
    SEffect effect;
    effect.shapeId = mSiteStruct.shapeId;
    effect.modifiers = mSiteStruct.modifiers;
    effect.currentSurface = mSiteStruct.currentSurface;
    effect.effectData = GetEffectData();
    return effect;
}

// Does not touch the redraw level, and neither does SetEffect, so the caller has to ask for a
// redraw. The default-colour bit is set or cleared to match the data, which decides whether the
// next Draw reloads default colours.
void SSite::SetEffectData(const SEffectData& data)
{
    mSiteStruct.effectId = data.effectId;
    mSiteStruct.colors = data.colors;
    mSiteStruct.gradientData = data.gradientData;
    mSiteStruct.internalStatus = data.isDefaultColor ? uint16_t(mSiteStruct.internalStatus | kDefaultColors)
                                                     : uint16_t(mSiteStruct.internalStatus & ~kDefaultColors);
    // The effect carries no monochrome colours, so they are derived again here; otherwise the
    // monochrome view would still show the previous effect.
    for (std::size_t i = 0; i < mSiteStruct.colors.size(); ++i)
        mSiteStruct.monoColors[i] = MonoviewDapcolor(mSiteStruct.colors[i]);
}

void SSite::SetEffect(const SEffect& effect)
{
    mSiteStruct.modifiers = effect.modifiers;
    mSiteStruct.shapeId = effect.shapeId;
    mSiteStruct.currentSurface = effect.currentSurface;
    SetEffectData(effect.effectData);
}

SGraphicEffect SSite::GetGraphicEffect()
{
    const GraphicStruct& graphic = GetGraphic();
    SGraphicEffect effect;
    effect.bBitmap = (mSiteStruct.internalStatus & kBitmapGraphic) ? 1 : 0;
    effect.wCategory = graphic.category;
    effect.wGraphicColor = graphic.polyColorBits;
    effect.wGraphicMonoColor = graphic.monoColorBits;
    return effect;
}

// Takes over just the two colour words. The category and bitmap mark that GetGraphicEffect reports
// are information for the caller and are not written back.
void SSite::SetGraphicEffect(const SGraphicEffect& effect)
{
    GraphicStruct& graphic = GetGraphic();
    graphic.polyColorBits = effect.wGraphicColor;
    graphic.monoColorBits = effect.wGraphicMonoColor;
}

// Colours.

void SSite::UsePreviewColors()
{
    ColorArray& colors = mSiteStruct.colors;
    int first = 0;
    int last = 0;
    // Gives preview colours to a site that is still practically blank. Two blank patterns are
    // recognised, each with its own range of surfaces that must be 0. With colours 2 and 3 both 1
    // and the rest 0, the second pattern applies, surfaces 4 to 22 pass, and surfaces 16 and 3
    // become 4. A single other code in the range, such as 7 on surface 5, leaves the colours
    // alone.
    if (colors[16] <= 1 && colors[2] == 0) {
        first = 1;
        last = 15;
    } else if (colors[3] <= 1 && colors[2] <= 1) {
        first = 4;
        last = 22;
    } else {
        return;
    }
    for (int surface = first; surface <= last; ++surface)
        if (colors[std::size_t(surface)] != 0)
            return;
    colors[16] = 4;
    colors[3] = 4;
}

void SSite::CopyGraphicAttributes(SSite& source)
{
    CF_GUARDED_VOID([&] {
        SiteStruct& target = mSiteStruct;
        const SiteStruct& from = source.mSiteStruct;
        // The whole flags word is taken, so the kind and the alterable bit come along with it.
        target.flags = from.flags;
        if (target.internalStatus & kInsertionHints) {
            target.alignment = kInsertedAlignment;
        } else {
            // A half byte of 0xF in the source means no preference, and the target keeps its own
            // half. Source 0xF2 on target 0x35 keeps the 3 and takes the 2, giving 0x32.
            if ((from.alignment & 0xF0) != 0xF0)
                target.alignment = uint8_t((target.alignment & 0x0F) | (from.alignment & 0xF0));
            if ((from.alignment & 0x0F) != 0x0F)
                target.alignment = uint8_t((target.alignment & 0xF0) | (from.alignment & 0x0F));
        }
        if (from.internalStatus & kBitmapGraphic) {
            target.internalStatus |= kBitmapGraphic;
            // A bitmap needs a rectangular placement, so the target is converted here; for other
            // graphics its placement is left as it is.
            CheckDapResult(DaptypeChangePlacementType(&target.placement, Placement::kRectangle));
        } else {
            target.internalStatus &= uint16_t(~kBitmapGraphic);
        }
        GraphicStruct& graphic = GetGraphic();
        const GraphicStruct& sourceGraphic = source.GetGraphic();
        graphic.category = sourceGraphic.category;
        target.doLevel = kRedrawAttributes;
        if (sourceGraphic.userGraphicFlag) {
            graphic.userGraphicFlag = sourceGraphic.userGraphicFlag;
            graphic.graphicCrc = sourceGraphic.graphicCrc;
            // Empty source texts are skipped, so they do not erase an identifier or path that the
            // target already has.
            if (sourceGraphic.siteUUID[0])
                graphic.siteUUID = sourceGraphic.siteUUID;
            if (sourceGraphic.originalPath[0])
                graphic.originalPath = sourceGraphic.originalPath;
        }
        graphic.names = sourceGraphic.names;
        graphic.refType = sourceGraphic.refType;
        if (from.internalStatus & kDefaultColors)
            target.internalStatus |= kDefaultColors;
        target.colors = from.colors;
        target.monoColors = from.monoColors;
        graphic.polyColorBits = sourceGraphic.polyColorBits;
        target.modifiers = from.modifiers;
        target.effectId = from.effectId;
        graphic.orientFlag = sourceGraphic.orientFlag;
        target.currentSurface = from.currentSurface;
        target.gradientData = from.gradientData;
        // The old picture's crop must not show for the new graphic.
        ResetCroppedImage();
    });
}

// Gradients.

template <class Change> void SSite::ChangeGradient(uint16_t doLevel, Change&& change)
{
    // The common gate of the gradient setters: on a site that cannot show a gradient the call does
    // nothing, not even mark it for redrawing. Otherwise the change is applied and the caller's
    // redraw level stored.
    if (!SupportsGradient())
        return;
    change(mSiteStruct.gradientData);
    mSiteStruct.doLevel = doLevel;
}

int16_t SSite::GradientStyle() const
{
    return SupportsGradient() ? mSiteStruct.gradientData.style : int16_t(0);
}

void SSite::SetGradientStyle(int16_t style)
{
    ChangeGradient(kRedrawInvalidated, [&](SGradientData& gradient) {
        gradient.style = style;
        // Turning a gradient on blanks surfaces 0, 1 and 3 and makes surface 1 current. Surface 2
        // keeps its colour. Setting the style back to 0 does not bring the blanked colours back.
        if (style != 0) {
            mSiteStruct.colors[0] = 0;
            mSiteStruct.colors[1] = 0;
            mSiteStruct.colors[3] = 0;
            mSiteStruct.currentSurface = 1;
        }
    });
}

// Sites without gradient support answer with a fixed null value, as the other gradient getters do.
// A caller that must tell it from a real colour has to ask SupportsGradient.
RGBColor SSite::GradientStart() const
{
    return SupportsGradient() ? mSiteStruct.gradientData.color1 : kGradientNullRGB;
}

void SSite::SetGradientStart(const RGBColor& colour)
{
    ChangeGradient(kRedrawAll, [&](SGradientData& gradient) { gradient.color1 = colour; });
}

RGBColor SSite::GradientEnd() const
{
    return SupportsGradient() ? mSiteStruct.gradientData.color2 : kGradientNullRGB;
}

void SSite::SetGradientEnd(const RGBColor& colour)
{
    ChangeGradient(kRedrawAll, [&](SGradientData& gradient) { gradient.color2 = colour; });
}

RGBColor SSite::GradientOutline() const
{
    return SupportsGradient() ? mSiteStruct.gradientData.outlineColor : kGradientNullRGB;
}

void SSite::SetGradientOutline(const RGBColor& colour)
{
    ChangeGradient(kRedrawAll, [&](SGradientData& gradient) { gradient.outlineColor = colour; });
}

int16_t SSite::GradientOutlineWidth() const
{
    return SupportsGradient() ? mSiteStruct.gradientData.outlineWidth : kGradientNullOutlineWidth;
}

void SSite::SetGradientOutlineWidth(int16_t width)
{
    ChangeGradient(kRedrawAll, [&](SGradientData& gradient) { gradient.outlineWidth = width; });
}

int16_t SSite::GradientAngle() const
{
    return SupportsGradient() ? mSiteStruct.gradientData.angle : kGradientNullAngle;
}

void SSite::SetGradientAngle(int16_t angle)
{
    ChangeGradient(kRedrawAll, [&](SGradientData& gradient) { gradient.angle = angle; });
}

void SSite::GradientRadialCenter(int16_t* x, int16_t* y) const
{
    *x = SupportsGradient() ? mSiteStruct.gradientData.centerX : int16_t(0);
    *y = SupportsGradient() ? mSiteStruct.gradientData.centerY : int16_t(0);
}

void SSite::SetGradientRadialCenter(int16_t x, int16_t y)
{
    ChangeGradient(kRedrawAll, [&](SGradientData& gradient) {
        gradient.centerX = x;
        gradient.centerY = y;
    });
}

// Colour sets.

namespace {

// The default set of a site whose effect id is 0; sites with an effect use kEffectColorset, see
// DefaultColorset.
constexpr uint16_t kPlainSet = 40;
// The highest colour code that IsMonochrome still accepts.
constexpr uint8_t kLastMonochromeCode = 34;
constexpr int16_t kShapeClass = 1;
constexpr int16_t kFillClass = 2;
constexpr int16_t kGraphicClass = 3;
// For this class FirstForegroundSurface takes its starting surface without asking whether it is
// active.
constexpr int16_t kUnboundedClass = 43;
// The set code for a graphic shown in its own colours. GetColorSet returns it, possibly with
// further bits, and SetColorSet recognises it with the low three bits ignored.
constexpr uint16_t kOwnColors = 0xF000;
// Set codes 1 to 7 are variations of a custom set, whose unvaried colours are kept in monoColors.
constexpr uint16_t kTransformBits = 0x0007;
// Both bits must be set for a site to count as bold.
constexpr uint16_t kBoldModifiers = 0x000C;

} // namespace

void SSite::DefaultColors(ColorArray* colors, int16_t effectClass, int16_t variant)
{
    // Filled in by the call but of no interest here.
    uint16_t flagWord = 0;
    DaptypeSetDefaultColor(colors, &flagWord, effectClass, {}, 0, {}, variant);
}

void SSite::LoadEffectColorset(ColorArray* colors, uint16_t effect, int16_t effectClass, uint16_t set)
{
    int16_t colourClass = 0;
    DaptypeGetClass(&colourClass, effect, effectClass, {}, 0);
    DaptypeLoadColorset(colors, colourClass, set, nullptr, kNumberedColorsetId);
}

// For these kinds a colour set is stored as bits in the graphic record, while the others have its
// codes loaded into the site record. Most colour methods branch on this.
bool SSite::KeepsColorsInGraphic() const
{
    return Kind() == kGraphicKind || Kind() == kPhotoFrameKind;
}

int16_t SSite::GetClass()
{
    return CF_GUARDED(int16_t(-1), [&] {
        const uint16_t typeId = KeepsColorsInGraphic() ? GetGraphic().category : uint16_t(0);
        // Starts as an impossible class, so a lookup that finds nothing is noticed below and the
        // method answers -1.
        int16_t colourClass = -1;
        DaptypeGetClass(&colourClass, mSiteStruct.effectId, SDapStruct::EffectFor(Kind()), {}, typeId);
        CF_FAIL_IF(colourClass == -1);
        return colourClass;
    });
}

uint16_t SSite::DefaultColorset() const
{
    return mSiteStruct.effectId != 0 ? kEffectColorset : kPlainSet;
}

bool SSite::TakeArtworkColours()
{
    // The surfaces a basic shape's normal style fills and outlines.
    constexpr std::size_t kFillSurface = 2;
    constexpr std::size_t kOutlineSurface = 3;
    uint8_t fill = 0;
    uint8_t outline = 0;
    if (Kind() != kBasicShapeKind || !SDapBasicShape::ArtworkColours(*this, &fill, &outline))
        return false;
    // Codes up to the last class code stand for colour classes, not colours.
    if (fill <= DapReader::kLastClassCode || (outline != 0 && outline <= DapReader::kLastClassCode))
        return false;
    // Loaded first so that the surfaces the artwork does not name have their default codes; the
    // two artwork colours then go on top.
    ReloadDefaultColors();
    mSiteStruct.colors[kFillSurface] = fill;
    mSiteStruct.colors[kOutlineSurface] = outline;
    mSiteStruct.monoColors[kFillSurface] = MonoviewDapcolor(fill);
    mSiteStruct.monoColors[kOutlineSurface] = MonoviewDapcolor(outline);
    // With the bit still set, the next Draw would reload the defaults over the artwork's colours.
    mSiteStruct.internalStatus &= uint16_t(~kDefaultColors);
    return true;
}

// Loads the same default set into the colour and monochrome codes. The default-colour bit is left
// alone, so by itself this does not stop a later reload.
void SSite::ReloadDefaultColors()
{
    LoadEffectColorset(&mSiteStruct.colors, mSiteStruct.effectId, 0, DefaultColorset());
    LoadEffectColorset(&mSiteStruct.monoColors, mSiteStruct.effectId, 0, DefaultColorset());
}

SSite::ColorArray SSite::DrawnColors() const
{
    // Works on a copy, so the codes in the record stay as they were read even while the site is
    // drawn with its defaults.
    ColorArray colors = mSiteStruct.colors;
    // Other kinds took their defaults into the record when first drawn.
    if ((mSiteStruct.internalStatus & kDefaultColors) && KeepsColorsInGraphic())
        LoadEffectColorset(&colors, mSiteStruct.effectId, 0, DefaultColorset());
    return colors;
}

SEffect SSite::GetDefaultEffectForSiteType(uint16_t kind)
{
    SEffect effect;
    // Leaves the surface open: a site given this effect works it out in GetCurrentSurface.
    effect.currentSurface = kNoSurface;
    effect.effectData.gradientData = kDefaultGradient;
    CF_GUARDED_VOID([&] {
        switch (kind) {
        case kFillKind:
            effect.effectData.effectId = kPlacedFillEffect;
            DefaultColors(&effect.effectData.colors, kFillClass);
            break;
        case kGraphicKind:
        case kBasicShapeKind:
        case kPhotoFrameKind:
            DefaultColors(&effect.effectData.colors, kShapeClass);
            break;
        default:
            // For other kinds the failure ends the guarded body, and the effect is still returned
            // with the open surface and default gradient set above.
            CF_FAIL();
        }
    });
    return effect;
}

void SSite::ChangeEffectCode(uint16_t newEffect, ColorArray* custom, int16_t* variant)
{
    // The set must be identified under the old class before the effect changes, because a set code
    // has meaning only within its class. The same set is then loaded for the new class; an
    // unidentified one (-1) is loaded as custom set 0. Both pointers must be valid, since variant
    // is read below.
    const int16_t oldClass = GetClass();
    const int16_t code = DaptypeIdentifyColorset(mSiteStruct.colors, oldClass, custom, variant);
    mSiteStruct.effectId = newEffect;
    const int16_t newClass = GetClass();
    DaptypeLoadColorset(&mSiteStruct.colors, newClass, code == -1 ? uint16_t(0) : uint16_t(code), custom,
                        *variant);
    const uint16_t oldCount = DaptypeSizeColorset(oldClass);
    // Limited to the length of the colour array, which the loops below index by this count.
    const uint16_t newCount = std::min<uint16_t>(DaptypeSizeColorset(newClass), SiteStruct::kSurfaceCount);
    // A custom set has no colours for surfaces the old class lacked. Going from 3 to 5 surfaces,
    // blank surfaces 3 and 4 receive codes 5 and 6 so that they can be seen and told apart.
    if (newCount > oldCount && (code == -1 || code == 0))
        for (uint16_t surface = oldCount; surface < newCount; ++surface)
            if (mSiteStruct.colors[surface] == 0)
                mSiteStruct.colors[surface] = uint8_t(surface + 2);
    if (mSiteStruct.currentSurface == kNoSurface)
        mSiteStruct.currentSurface = FirstForegroundSurface();
    // The old surface may not exist in the new class, so the last coloured one is chosen. With 4
    // surfaces coded 5, 6, 0, 0 the search stops at surface 1; if they are all blank it ends at 0.
    if (mSiteStruct.currentSurface >= newCount) {
        uint16_t surface = newCount;
        while (surface > 0 && mSiteStruct.colors[surface - 1] == 0)
            --surface;
        mSiteStruct.currentSurface = surface > 0 ? uint16_t(surface - 1) : uint16_t(0);
    }
}

uint16_t SSite::ToggleEffectModifier(uint16_t bit, ColorArray* custom, int16_t* variant)
{
    // Identifies the colours before the modifier flips and returns that code, so the caller can
    // reapply the set. The colours themselves are not changed, and -1 comes back as 0xFFFF.
    const int16_t code = DaptypeIdentifyColorset(mSiteStruct.colors, GetClass(), custom, variant);
    mSiteStruct.modifiers ^= bit;
    return uint16_t(code);
}

void SSite::SetColorSet(uint16_t setCode, const ColorArray& custom, int16_t variant)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(Kind() == kBodyTextKind);
        ColorArray working = custom;
        // Code 0 stores the custom colours as the base. Codes 1 to 7 vary that base, so they read
        // it back from monoColors and the custom argument is not used: code 3 works on the colours
        // the last custom set left there.
        if (setCode == 0)
            mSiteStruct.monoColors = custom;
        else if (setCode <= kTransformBits)
            working = mSiteStruct.monoColors;

        if (KeepsColorsInGraphic()) {
            // Defaults are meant by code 0 with variant 0, or by the own-colours code on a site
            // already using its defaults. Then the bits start from 1 and the table is not used;
            // code 5, in contrast, clears the default-colour bit and adds kMapThroughTable.
            const bool defaults =
                (setCode == 0 && variant == 0) ||
                ((setCode & ~kTransformBits) == kOwnColors && (mSiteStruct.internalStatus & kDefaultColors));
            uint16_t bits = defaults ? uint16_t(1) : setCode;
            if (setCode & kColorsetLightened)
                bits |= GraphicStruct::kLighten;
            if (setCode & kColorsetReversed)
                bits |= GraphicStruct::kInvert;
            if (defaults) {
                mSiteStruct.internalStatus |= kDefaultColors;
            } else {
                mSiteStruct.internalStatus &= uint16_t(~kDefaultColors);
                bits |= GraphicStruct::kMapThroughTable;
            }
            GraphicStruct& graphic = GetGraphic();
            // The two preset bits survive a change of colour set, except on a bitmap, whose bits
            // are replaced as a whole.
            const uint16_t kept = GraphicStruct::kUsePresetColor | GraphicStruct::kRecordPreset;
            graphic.polyColorBits = (mSiteStruct.internalStatus & kBitmapGraphic)
                                        ? bits
                                        : uint16_t((graphic.polyColorBits & kept) | bits);
            return;
        }
        DaptypeLoadColorset(&mSiteStruct.colors, GetClass(), setCode, &working, variant);
        // The codes are now the user's choice; leaving the bit set would let the next Draw replace
        // them with defaults.
        mSiteStruct.internalStatus &= uint16_t(~kDefaultColors);
    });
}

// Not a plain getter: it may rewrite monoColors, so that the base of a custom set is in place for
// a later SetColorSet with code 1 to 7.
uint16_t SSite::GetColorSet(ColorArray* custom, int16_t* variant)
{
    return CF_GUARDED(uint16_t(0), [&]() -> uint16_t {
        CF_FAIL_IF(Kind() == kBodyTextKind);
        // In this case custom and variant are not written, so callers should initialise both.
        if (ShowsOwnColors()) {
            const uint16_t bits = GetGraphic().polyColorBits;
            if (!(mSiteStruct.internalStatus & kBitmapGraphic) || (bits & GraphicStruct::kMapThroughTable))
                return kOwnColors;
            return uint16_t(kOwnColors | ((bits & GraphicStruct::kInvert) ? kColorsetReversed : 0) |
                            ((bits & GraphicStruct::kLighten) ? kColorsetLightened : 0));
        }
        const int16_t colourClass = GetClass();
        uint16_t result = uint16_t(DaptypeIdentifyColorset(mSiteStruct.colors, colourClass, custom, variant));
        if (result >= 1 && result <= kTransformBits)
            mSiteStruct.monoColors = *custom;
        // The colours match no known set (0xFFFF is the cast -1) or count as custom. They are
        // tested for being a variation of the base in monoColors; if they are, that base is
        // returned as the custom set, otherwise the present colours become the new base.
        if (result == 0 || result == 0xFFFF) {
            result =
                DecipherCustomBits(mSiteStruct.colors.data(), mSiteStruct.monoColors.data(), colourClass);
            if (result != 0)
                *custom = mSiteStruct.monoColors;
            else
                mSiteStruct.monoColors = mSiteStruct.colors;
        }
        if (result > kTransformBits)
            *variant = kNumberedColorsetId;
        return result;
    });
}

// True for a graphic or photo frame that follows its defaults, and for a bitmap whose colours are
// not mapped through the table. For other kinds it is false.
bool SSite::ShowsOwnColors() const
{
    const GraphicStruct* graphic = KeepsColorsInGraphic() ? GraphicRecord() : nullptr;
    if (!graphic)
        return false;
    const bool bitmapOwnColors = (mSiteStruct.internalStatus & kBitmapGraphic) &&
                                 !(graphic->polyColorBits & GraphicStruct::kMapThroughTable);
    return bitmapOwnColors || (mSiteStruct.internalStatus & kDefaultColors);
}

bool SSite::IsMonochrome()
{
    return CF_GUARDED(true, [&] {
        CF_FAIL_IF(Kind() == kBodyTextKind);
        const auto beyondMonochrome = [&](int count) {
            return std::any_of(mSiteStruct.colors.begin(), mSiteStruct.colors.begin() + count,
                               [](uint8_t code) { return code > kLastMonochromeCode; });
        };
        if (SupportsGradient()) {
            const uint16_t count = DaptypeSizeColorset(GetClass());
            // A count larger than the colour array is answered with true before the codes are
            // looked at, which keeps the scan inside the array.
            return count > SiteStruct::kSurfaceCount || !beyondMonochrome(count);
        }
        if (KeepsColorsInGraphic()) {
            GraphicData data;
            GetGraphicData(&data, 0, 0);
            // The site's codes matter only when the graphic is mapped through them; a graphic in
            // its own colours is taken to be in colour.
            if (GetGraphic().polyColorBits & GraphicStruct::kMapThroughTable)
                return !beyondMonochrome(SiteStruct::kSurfaceCount - 1);
            return false;
        }
        return true;
    });
}

void SSite::SetMonochrome()
{
    if (!KeepsColorsInGraphic())
        return;
    GraphicStruct& graphic = GetGraphic();
    graphic.monoColorBits = 0;
    // Without the table bit the graphic would ignore the codes loaded below. The assignment also
    // drops every other colour bit, presets included.
    graphic.polyColorBits = GraphicStruct::kMapThroughTable;
    int16_t colourClass = 0;
    DaptypeGetClass(&colourClass, 0xFFFF, kGraphicClass, {}, graphic.category);
    // Copies, because each load reads the old colours while writing the new ones to the same
    // array.
    const ColorArray colors = mSiteStruct.colors;
    const ColorArray monoColors = mSiteStruct.monoColors;
    DaptypeLoadColorset(&mSiteStruct.colors, colourClass, kEffectColorset, &colors, kNumberedColorsetId);
    DaptypeLoadColorset(&mSiteStruct.monoColors, colourClass, kEffectColorset, &monoColors,
                        kNumberedColorsetId);
}

void SSite::SetBasicShapeColors()
{
    if (Kind() == kBasicShapeKind)
        DefaultColors(&mSiteStruct.colors, kShapeClass);
}

bool SSite::Bold()
{
    // The modifiers alone are not enough: the outline must also have the fill's colour, and not be
    // blank. For variants 41 to 43 the pair is surfaces 0 and 1, otherwise 2 and 3; codes 7 and 7
    // are bold, 7 and 0 are not.
    if ((mSiteStruct.modifiers & kBoldModifiers) != kBoldModifiers)
        return false;
    ColorArray custom{};
    int16_t variant = 0;
    GetColorSet(&custom, &variant);
    const ColorArray& colors = mSiteStruct.colors;
    const bool firstPair = variant >= 41 && variant <= 43;
    const uint8_t a = firstPair ? colors[0] : colors[2];
    const uint8_t b = firstPair ? colors[1] : colors[3];
    return a == b && a != 0;
}

void SSite::SetBold(bool bold)
{
    if (Bold() == bold)
        return;
    // Bold comes from outlining in the fill colour, so surface 3 copies surface 2; turning it off
    // blanks the outline.
    mSiteStruct.colors[3] = bold ? mSiteStruct.colors[2] : uint8_t(0);
    ColorArray custom{};
    int16_t variant = 0;
    // The answer is not used. The call is made for its side effect of bringing monoColors in line
    // with the colours just changed.
    GetColorSet(&custom, &variant);
    mSiteStruct.modifiers = bold ? uint16_t(mSiteStruct.modifiers | kBoldModifiers)
                                 : uint16_t(mSiteStruct.modifiers & ~kBoldModifiers);
}

// Surfaces.

bool SSite::IsSurfaceActive(int16_t)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(Kind() == kBodyTextKind);
        if (KeepsColorsInGraphic())
            return true;
        const uint16_t bits = GetGraphic().polyColorBits;
        const int16_t selector = (bits & GraphicStruct::kMapThroughTable)
                                     ? int16_t(0)
                                     : int16_t(bits & GraphicStruct::kColorSelectorMask);
        GraphicData data;
        return GetGraphicData(&data, selector, 0) == TYPERESULT_OK;
    });
}

uint16_t SSite::FirstForegroundSurface()
{
    // A gradient covers the site as a whole, so there is no foreground surface to search for.
    if (SupportsGradient() && mSiteStruct.gradientData.style != 0)
        return 0;
    if (Kind() == kBodyTextKind)
        CReportError::ReportError(__FILE__, __LINE__);
    const int16_t colourClass = GetClass();
    const uint16_t count = ColorsetSurfaceCount(colourClass);
    ColorArray custom{};
    int16_t variant = 0;
    const uint16_t code = GetColorSet(&custom, &variant);
    // The search starts at surface 0 for graphics, photo frames and odd set codes, and at surface
    // 2 otherwise: code 1 starts at 0, code 4 at 2. If it runs past the last surface the answer is
    // 0.
    uint16_t surface = (KeepsColorsInGraphic() || (code & 1)) ? 0 : 2;
    while (surface < count && colourClass != kUnboundedClass && !IsSurfaceActive(int16_t(surface)))
        ++surface;
    return surface < count ? surface : uint16_t(0);
}

uint16_t SSite::GetCurrentSurface()
{
    // An open surface is resolved on first use and stored, so later calls agree until something
    // sets it to kNoSurface again.
    if (mSiteStruct.currentSurface == kNoSurface)
        mSiteStruct.currentSurface = FirstForegroundSurface();
    return mSiteStruct.currentSurface;
}

// Site encodings.

QVariantMap SSite::Encode() const
{
    QVariantMap encoding;
    // Written outside the guard, so the type is in the map even if encoding the properties fails.
    // Decode needs it to accept the map.
    encoding.insert(QString::fromLatin1(kSiteTypeKey), int(Kind()));
    CF_GUARDED_VOID([&] { EncodeProperties(encoding); });
    return encoding;
}

void SSite::EncodeProperties(QVariantMap& encoding) const
{
    // Empty properties are left out, and DecodeProperties then leaves the properties of the
    // receiving site as they are.
    if (!GetExProperties().isEmpty())
        encoding.insert(QString::fromLatin1(kSiteExPropertiesKey), GetExProperties());
    encoding.insert(QString::fromLatin1(SSiteProperty::kSiteStructKey), mSiteStruct.Serialised());
}

bool SSite::Decode(const QVariantMap& encoding)
{
    return CF_GUARDED(false, [&] {
        const std::optional<int64_t> kind = mw_SiteEncoding::Integer(encoding, kSiteTypeKey, 0, UINT16_MAX);
        // The site must already have been created with the encoded kind; decoding does not convert
        // one kind into another.
        CF_FAIL_IF(!kind || *kind != Kind());
        return DecodeProperties(encoding);
    });
}

bool SSite::DecodeProperties(const QVariantMap& encoding)
{
    // Checks everything before changing anything, so a map that is refused leaves both the
    // properties and the record as they were.
    return CF_GUARDED(false, [&] {
        const QVariant properties = encoding.value(QString::fromLatin1(kSiteExPropertiesKey));
        // A missing entry is allowed and gives an invalid variant; an entry of another type is
        // not.
        CF_FAIL_IF(properties.isValid() && properties.metaType().id() != QMetaType::QVariantMap);
        const std::optional<QByteArray> bytes =
            mw_SiteEncoding::Data(encoding, SSiteProperty::kSiteStructKey, SiteStruct::kStoredSize);
        CF_FAIL_IF(!bytes);
        const std::optional<SiteStruct> record = SiteStruct::Deserialise(*bytes);
        CF_FAIL_IF(!record);
        // A record of another kind would change the class's meaning under it.
        CF_FAIL_IF((record->flags & kKindMask) != Kind());
        if (properties.isValid())
            ReplaceExProperties(properties.toMap());
        // The clipping path stays; the cropped image is only handed out while it matches the record.
        mSiteStruct = *record;
        return true;
    });
}
