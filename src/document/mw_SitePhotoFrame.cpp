/*
 * Wraps a model photo frame, which holds two pictures: the frame graphic handled by the base
 * class, and a photo with its own path, cache identity and placement. Undoable photo changes
 * funnel into setPhotoPlacementValue and setCacheResourceInfo. Both read the old value, write the
 * model, signal, and register a step that calls the same setter with the old value; that call
 * registers again, which gives redo. The small setters for path, original path, UUID and CRC
 * record no undo. Without a model frame the getters give neutral values and the setters change
 * nothing.
 */
#include "document/mw_SitePhotoFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "document/mw_SiteKeys.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"
#include "model/SSitePhotoFrame.h"
#include "persistence/col_ResourceRegistry.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"

namespace {

using namespace mw_SiteKeys;

constexpr const char* kResourceKeys[] = {kSitePropertyGraphicPathKey, kSitePropertyOriginalPathKey,
                                         kSitePropertyGraphicUUIDKey, kSitePropertyGraphicCrcKey};

QVariant value(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1StringView(key));
}

// Looks for presence, not content, so an empty string or a zero CRC still passes.
bool hasResourceKeys(const QVariantMap& info)
{
    for (const char* key : kResourceKeys)
        if (!info.contains(QLatin1StringView(key)))
            return false;
    return true;
}

// The record a boxed placement holds: neutral for no value, none for a value of another type.
std::optional<PhotoPlacement> unboxed(const QVariant& boxed)
{
    if (!boxed.isValid())
        return PhotoPlacement{};
    if (!boxed.canConvert<PhotoPlacement>())
        return std::nullopt;
    return boxed.value<PhotoPlacement>();
}

// The limits come before the cast, since converting an out-of-range double to int16_t is
// undefined; NaN would pass through clamp and is caught first. So 12.9 gives 12, -12.9 gives -12
// and 40000 gives 32767.
int16_t truncatedToInt16(double coordinate)
{
    constexpr double low = std::numeric_limits<int16_t>::min();
    constexpr double high = std::numeric_limits<int16_t>::max();
    return std::isnan(coordinate) ? int16_t(0) : int16_t(std::trunc(std::clamp(coordinate, low, high)));
}

// Expects a map that has passed hasResourceKeys: a missing entry would be written as a null string
// or 0, and a null path does not stand for the empty photo.
void writeResource(SSitePhotoFrame& frame, const QVariantMap& info)
{
    frame.SetPhotoPath(value(info, kSitePropertyGraphicPathKey).toString());
    frame.SetPhotoOriginalPath(value(info, kSitePropertyOriginalPathKey).toString());
    frame.SetPhotoUUID(value(info, kSitePropertyGraphicUUIDKey).toString());
    frame.SetPhotoCRC(value(info, kSitePropertyGraphicCrcKey).toUInt());
}

} // namespace

mw_SitePhotoFrame::mw_SitePhotoFrame(const HORef<SSite>& site) : mw_SiteGraphic(site) {}

// Joins placement changes to the redraw signal, on top of what the base connects. Call it once per
// object: Qt keeps duplicate connections, so a second call would signal each change twice.
void mw_SitePhotoFrame::forwardRedrawSignals()
{
    mw_SiteGraphic::forwardRedrawSignals();
    connect(this, &mw_SitePhotoFrame::photoPlacementChanged, this, &mw_Site::needsRedrawChanged);
}

mw_SitePhotoFrame::~mw_SitePhotoFrame() = default;

// The base builds the model site with the frame graphic, and the photo is added to it. A photo
// that cannot be cached is reported and leaves the frame without one, whereas a wrong site type, a
// failed base build or a boxed placement of another type gives no site at all.
HORef<SSite> mw_SitePhotoFrame::createSSiteWithParameters(const mw_SiteParameters& parameters)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(parameters.siteType != kPhotoFrame);
        HORef<SSite> site = mw_SiteGraphic::createSSiteWithParameters(parameters);
        CF_FAIL_IF(!site);
        auto* frame = dynamic_cast<SSitePhotoFrame*>(site.get());
        CF_FAIL_IF(!frame);
        // A new frame has no undo manager: the photo goes straight into the model site.
        // An empty path (not a null one) shows the empty-photo picture.
        frame->SetPhotoPath(QStringLiteral(""));
        frame->SetPhotoOriginalPath(QStringLiteral(""));
        frame->SetPhotoUUID(QStringLiteral(""));
        const QString photo = value(parameters.extra, kSitePropertyPFPhotoPathKey).toString();
        if (!photo.isEmpty()) {
            const QVariantMap info =
                col_ResourceRegistry::sharedResourceRegistry().cacheResourceForGraphicFile(photo);
            if (hasResourceKeys(info))
                writeResource(*frame, info);
            else
                CReportError::ReportError(__FILE__, __LINE__);
        }
        // The validity test comes first because unboxed would turn a missing entry into a neutral
        // record and overwrite the placement the model site came with.
        if (const QVariant boxed = value(parameters.extra, kSitePropertyPFPhotoPlacementValueKey);
            boxed.isValid()) {
            const std::optional<PhotoPlacement> placement = unboxed(boxed);
            CF_FAIL_IF(!placement);
            frame->SetPhotoPlacement(*placement);
        }
        return site;
    });
}

// Type and status go in twice, as fields and as entries of the map. Without an installed path
// provider the frame path is a null string.
mw_SiteParameters mw_SitePhotoFrame::defaultPhotoframeParameters()
{
    mw_SiteParameters parameters{
        kPhotoFrame, kDefaultInternalStatus, mw_Placement::defaultPlacementLarge(), {}};
    const auto& provider = pf::service<DefaultFramePath>();
    parameters.extra.insert(QLatin1StringView(kSitePropertyTypeKey), int(kPhotoFrame));
    parameters.extra.insert(QLatin1StringView(kSitePropertyAlignmentKey), QVariant::fromValue(quint16(255)));
    parameters.extra.insert(QLatin1StringView(kSiteCreationInternalStatusKey), int(kDefaultInternalStatus));
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicPathKey),
                            provider ? provider() : QString());
    parameters.extra.insert(QLatin1StringView(kSitePropertyGraphicNameKey),
                            QLatin1StringView(kDefaultFrameName));
    parameters.extra.insert(QLatin1StringView(kSitePropertyPFPhotoPlacementValueKey),
                            QVariant::fromValue(PhotoPlacement{}));
    return parameters;
}

// The type is checked before building and the class afterwards, so the caller gets a photo frame
// or null.
std::shared_ptr<mw_SitePhotoFrame>
mw_SitePhotoFrame::photoframeWithParameters(const mw_SiteParameters& parameters)
{
    return CF_GUARDED(std::shared_ptr<mw_SitePhotoFrame>(), [&] {
        CF_FAIL_IF(parameters.siteType != kPhotoFrame);
        auto frame = std::dynamic_pointer_cast<mw_SitePhotoFrame>(siteWithParameters(parameters));
        CF_FAIL_IF(!frame);
        return frame;
    });
}

std::shared_ptr<mw_SitePhotoFrame> mw_SitePhotoFrame::photoframeWithSSiteRef(const HORef<SSite>& site)
{
    return CF_GUARDED(std::shared_ptr<mw_SitePhotoFrame>(), [&] {
        CF_FAIL_IF(siteTypeFromSSiteRef(site) != kPhotoFrame);
        auto frame = std::dynamic_pointer_cast<mw_SitePhotoFrame>(siteWithSSiteRef(site));
        CF_FAIL_IF(!frame);
        return frame;
    });
}

// The pointer is borrowed from the model site, so callers must not delete or keep it. Null means
// that there is no model site or that it is of another class.
SSitePhotoFrame* mw_SitePhotoFrame::photoFrame() const
{
    const HORef<SSite> site = modelSite();
    auto* frame = site ? dynamic_cast<SSitePhotoFrame*>(site.get()) : nullptr;
    if (!frame)
        CReportError::ReportError(__FILE__, __LINE__);
    return frame;
}

PhotoPlacement mw_SitePhotoFrame::photoPlacement() const
{
    const SSitePhotoFrame* frame = photoFrame();
    return frame ? frame->GetPhotoPlacement() : PhotoPlacement{};
}

void mw_SitePhotoFrame::setPhotoPlacement(const PhotoPlacement& placement)
{
    setPhotoPlacementValue(QVariant::fromValue(placement));
}

QVariant mw_SitePhotoFrame::photoPlacementValue() const
{
    return QVariant::fromValue(photoPlacement());
}

// An invalid variant resets the photo to the neutral placement, while a value of another type is
// reported and changes nothing. Without an undo manager the change still happens and no step is
// recorded.
void mw_SitePhotoFrame::setPhotoPlacementValue(const QVariant& boxed)
{
    SSitePhotoFrame* frame = photoFrame();
    if (!frame)
        return;
    const std::optional<PhotoPlacement> placement = unboxed(boxed);
    if (!placement) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QVariant old = photoPlacementValue();
    frame->SetPhotoPlacement(*placement);
    emit photoPlacementChanged();
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(
            this, [keeper = pf::undoKeeper(this), site = this, old] { site->setPhotoPlacementValue(old); });
}

QPointF mw_SitePhotoFrame::photoDelta() const
{
    const PhotoPlacement placement = photoPlacement();
    return {double(placement.delta.x), double(placement.delta.y)};
}

// Like the rotation and scale setters, this reads the whole record, changes its own part and
// writes everything back, so the change gets the undo step and signal of setPhotoPlacementValue.
void mw_SitePhotoFrame::setPhotoDelta(const QPointF& delta)
{
    PhotoPlacement placement = photoPlacement();
    placement.delta.x = truncatedToInt16(delta.x());
    placement.delta.y = truncatedToInt16(delta.y());
    setPhotoPlacement(placement);
}

float mw_SitePhotoFrame::photoRotate() const
{
    return photoPlacement().rotate;
}

void mw_SitePhotoFrame::setPhotoRotate(float radians)
{
    PhotoPlacement placement = photoPlacement();
    placement.rotate = radians;
    setPhotoPlacement(placement);
}

float mw_SitePhotoFrame::photoScale() const
{
    return photoPlacement().scale;
}

void mw_SitePhotoFrame::setPhotoScale(float scale)
{
    PhotoPlacement placement = photoPlacement();
    placement.scale = scale;
    setPhotoPlacement(placement);
}

QString mw_SitePhotoFrame::photoPath() const
{
    const SSitePhotoFrame* frame = photoFrame();
    return frame ? frame->GetPhotoPath() : QString();
}

// Of the four resource setters this is the one that asks for a redraw.
void mw_SitePhotoFrame::setPhotoPath(const QString& path)
{
    if (SSitePhotoFrame* frame = photoFrame()) {
        frame->SetPhotoPath(path);
        emit needsRedrawChanged();
    }
}

QString mw_SitePhotoFrame::photoOriginalPath() const
{
    const SSitePhotoFrame* frame = photoFrame();
    return frame ? frame->GetPhotoOriginalPath() : QString();
}

void mw_SitePhotoFrame::setPhotoOriginalPath(const QString& path)
{
    if (SSitePhotoFrame* frame = photoFrame())
        frame->SetPhotoOriginalPath(path);
}

QString mw_SitePhotoFrame::photoUUID() const
{
    const SSitePhotoFrame* frame = photoFrame();
    return frame ? frame->GetPhotoUUID() : QString();
}

void mw_SitePhotoFrame::setPhotoUUID(const QString& uuid)
{
    if (SSitePhotoFrame* frame = photoFrame())
        frame->SetPhotoUUID(uuid);
}

quint32 mw_SitePhotoFrame::photoCRC() const
{
    const SSitePhotoFrame* frame = photoFrame();
    return frame ? frame->GetPhotoCRC() : 0;
}

void mw_SitePhotoFrame::setPhotoCRC(quint32 crc)
{
    if (SSitePhotoFrame* frame = photoFrame())
        frame->SetPhotoCRC(crc);
}

// Answers the photo's entries, not the frame graphic's, although the key names are shared. All
// four are present whenever there is a model frame, so the result passes hasResourceKeys and an
// undo step can give it back to setCacheResourceInfo.
QVariantMap mw_SitePhotoFrame::cacheResourceInfo() const
{
    const SSitePhotoFrame* frame = photoFrame();
    if (!frame)
        return {};
    // Missing strings are given as empty ones.
    const auto present = [](const QString& text) { return text.isNull() ? QStringLiteral("") : text; };
    return {{QLatin1StringView(kSitePropertyGraphicPathKey), present(frame->GetPhotoPath())},
            {QLatin1StringView(kSitePropertyOriginalPathKey), present(frame->GetPhotoOriginalPath())},
            {QLatin1StringView(kSitePropertyGraphicUUIDKey), present(frame->GetPhotoUUID())},
            {QLatin1StringView(kSitePropertyGraphicCrcKey), frame->GetPhotoCRC()}};
}

// A map without all four keys is refused before anything is written, so the photo is not left with
// one file's path and another's CRC.
void mw_SitePhotoFrame::setCacheResourceInfo(const QVariantMap& info)
{
    if (!hasResourceKeys(info) || !photoFrame()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QVariantMap old = cacheResourceInfo();
    setPhotoPath(value(info, kSitePropertyGraphicPathKey).toString());
    setPhotoOriginalPath(value(info, kSitePropertyOriginalPathKey).toString());
    setPhotoUUID(value(info, kSitePropertyGraphicUUIDKey).toString());
    setPhotoCRC(value(info, kSitePropertyGraphicCrcKey).toUInt());
    pf::UndoManager* undo = undoManager();
    if (!undo) {
        // A frame outside a document keeps its new photo; only the step is missing.
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    undo->registerUndo(
        this, [keeper = pf::undoKeeper(this), site = this, old] { site->setCacheResourceInfo(old); });
}

// An empty map stops here; one with just some of the keys is stopped by setCacheResourceInfo.
void mw_SitePhotoFrame::replacePhotoWithResourceInfo(const QVariantMap& info)
{
    if (info.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    setCacheResourceInfo(info);
}

void mw_SitePhotoFrame::replacePhotoWithContentOfFile(const QString& path)
{
    if (path.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    replacePhotoWithResourceInfo(
        col_ResourceRegistry::sharedResourceRegistry().cacheResourceForGraphicFile(path));
}

void mw_SitePhotoFrame::replacePhotoWithImage(const QImage& image)
{
    if (image.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    replacePhotoWithResourceInfo(col_ResourceRegistry::sharedResourceRegistry().cacheResourceForImage(image));
}

QVariantMap mw_SitePhotoFrame::photoState() const
{
    const QVariantMap info = cacheResourceInfo();
    if (info.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return {{QLatin1StringView(kSitePropertyPFPhotoPlacementValueKey), photoPlacementValue()},
            {QLatin1StringView(kSitePropertyPFCacheResourceInfoKey), info}};
}

// Both entries must be present before either is applied. Each setter then registers its own undo
// step, so restoring a state from an undo step also records the way back.
void mw_SitePhotoFrame::setPhotoState(const QVariantMap& state)
{
    const QVariant placement = value(state, kSitePropertyPFPhotoPlacementValueKey);
    const QVariant info = value(state, kSitePropertyPFCacheResourceInfoKey);
    if (!placement.isValid() || !info.isValid()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    setPhotoPlacementValue(placement);
    setCacheResourceInfo(info.toMap());
}

// For an edit already made: initial is the state from before it, and the frame holds the result.
// The step registered here leads back over the whole edit at once.
void mw_SitePhotoFrame::setUndoPhotoState(const QVariantMap& initial)
{
    pf::UndoManager* undo = undoManager();
    if (!undo) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    undo->registerUndo(
        this, [keeper = pf::undoKeeper(this), site = this, initial] { site->setPhotoState(initial); });
    // A missing placement counts as neutral, and one of another type equals nothing. A new photo
    // with an unchanged placement is named "Replace Graphics"; a change of both, or of the
    // placement alone, is named "Edit Photo".
    const bool placementSame =
        unboxed(value(initial, kSitePropertyPFPhotoPlacementValueKey)) == photoPlacement();
    const bool photoSame = value(initial, kSitePropertyPFCacheResourceInfoKey).toMap() == cacheResourceInfo();
    undo->setActionName(
        pf::StringTable::commandName(placementSame && !photoSame ? "Replace Graphics" : "Edit Photo"));
}

// Editing is a state of this wrapper: it is not written to the model and records no undo. Setting
// the same value again sends no signal, which keeps two-way bindings from looping.
void mw_SitePhotoFrame::setIsEditing(bool editing)
{
    if (mIsEditing == editing)
        return;
    mIsEditing = editing;
    emit isEditingChanged();
}
