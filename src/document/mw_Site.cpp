/*
 * Wraps one model site in an observable object, and creates, edits, draws, archives and copies
 * sites through it. Creation runs through two tables: the type number is turned into a model kind,
 * a model site is built, and siteWithSSiteRef() picks the wrapper class from the kind that model
 * site reports. Geometry has two holders, the placement object and the model's own record; a
 * change on the placement object arrives in observePlacement(), which pushes it to the model and
 * registers the old record for undo. Undo steps replay through the same methods that made the
 * change, so undoing registers the redo. Undo depends on the panel: a site outside one changes
 * without registering anything.
 */
#include "document/mw_Site.h"

#include <map>

#include <QDateTime>
#include <QMetaMethod>
#include <QPainter>

#include "document/mw_Panel.h"
#include "document/mw_SiteArchive.h"
#include "document/mw_SiteKeys.h"
#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"
#include "model/SSitePhotoFrame.h"
#include "platform/IndexSet.h"
#include "platform/UndoManager.h"

namespace {

// The table lives inside a function so that it is constructed on first use, even when a kind is
// registered from another file's static initialiser, where the order of construction is not fixed.
std::map<int, mw_Site::Kind>& kinds()
{
    static std::map<int, mw_Site::Kind> registered;
    return registered;
}

// A new model site of the kind, as the site factory makes them: alterable, with the status, pivot and
// size, unstretched and due for a full redraw.
HORef<SSite> constructModelSite(uint16_t kind, uint16_t status, APoint pivot, uint16_t length,
                                uint16_t breadth)
{
    // A new kind needs a case here and in both type tables below; without one here the factory
    // gets an empty handle and fails. Body text and photo frames take no arguments in their
    // construction, which is why status, pivot and size are written into the record afterwards for
    // all kinds alike.
    SSite* site = nullptr;
    switch (kind) {
    case SSite::kBodyTextKind:
        site = new SSiteBodyText();
        break;
    case SSite::kFillKind:
    case SSite::kGraphicKind:
    case SSite::kBasicShapeKind:
        site = new SSiteGraphic(kind, status, pivot, length, breadth, 0, nullptr);
        break;
    case SSite::kGroupKind:
        site = new SSiteGroup(status, pivot, length, breadth);
        break;
    case SSite::kPhotoFrameKind:
        site = SSitePhotoFrame::NewFrame();
        break;
    default:
        return HORef<SSite>();
    }
    HORef<SSite> handle(site);
    SiteStruct& record = site->GetSiteStruct();
    // Added to what the kind's constructor set: a graphic starts in its default colours (0x8000).
    record.internalStatus = uint16_t(record.internalStatus | status);
    record.placement.pivot = pivot;
    record.placement.length = length;
    record.placement.breadth = breadth;
    record.placement.xStretch = Placement::kUnitStretch;
    record.flags = uint16_t(record.flags | SSite::kAlterable);
    record.doLevel = SSite::kRedrawAll;
    return handle;
}

// Draws with the drawing device open on a context over the painter.
template <class Draw> void drawOn(QPainter& painter, Draw&& draw)
{
    // The context must outlive the drawing device opened on it, so it is declared first and
    // destroyed after the device is closed. The guard around the drawing keeps a failure inside it
    // from skipping CloseDrawDevice().
    GPainterContext context(painter);
    SDapLib::InitContextDrawDevice(&context);
    CF_GUARDED_VOID(draw);
    SDapLib::CloseDrawDevice();
}

} // namespace

void mw_Site::registerKind(int siteType, Kind kind)
{
    // Registering a type again replaces its earlier entry. Objects already made keep their class.
    kinds()[siteType] = std::move(kind);
}

// Inverse of siteTypeFromSSiteRef(); the two switches must stay in step, or a site could be
// created that cannot be wrapped. 0 is the failure value in both directions, and callers test for
// it.
uint16_t mw_Site::siteTypeFlagsFromMwSiteType(int siteType)
{
    switch (siteType) {
    case kGraphic:
        return SSite::kGraphicKind;
    case kBasicShape:
        return SSite::kBasicShapeKind;
    case kFill:
        return SSite::kFillKind;
    case kGroup:
        return SSite::kGroupKind;
    case kBodyText:
        return SSite::kBodyTextKind;
    case kPhotoFrame:
        return SSite::kPhotoFrameKind;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return 0;
    }
}

int mw_Site::siteTypeFromSSiteRef(const HORef<SSite>& site)
{
    if (!site) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 0;
    }
    switch (site->Kind()) {
    case SSite::kGraphicKind:
        return kGraphic;
    case SSite::kBasicShapeKind:
        return kBasicShape;
    case SSite::kFillKind:
        return kFill;
    case SSite::kGroupKind:
        return kGroup;
    case SSite::kBodyTextKind:
        return kBodyText;
    case SSite::kPhotoFrameKind:
        return kPhotoFrame;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return 0;
    }
}

HORef<SSite> mw_Site::createSSiteWithParameters(const mw_SiteParameters& parameters)
{
    // A failed check inside the guard ends the lambda and yields the guard's first argument, here
    // an empty handle. The other factories use the same pattern.
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(!parameters.placement);
        const uint16_t kind = siteTypeFlagsFromMwSiteType(parameters.siteType);
        CF_FAIL_IF(kind == 0);
        const Placement& record = parameters.placement->placement();
        HORef<SSite> site =
            constructModelSite(kind, parameters.internalStatus, record.pivot, record.length, record.breadth);
        CF_FAIL_IF(!site);
        // The constructor helper took only pivot, length and breadth and set the stretch to one
        // unit. Writing the whole record now brings over the remaining fields, including a stretch
        // that differs from that.
        site->SetPlacement(record);
        return site;
    });
}

std::shared_ptr<mw_Site> mw_Site::siteWithParameters(const mw_SiteParameters& parameters)
{
    return CF_GUARDED(std::shared_ptr<mw_Site>(), [&] {
        CF_FAIL_IF(!parameters.placement);
        // Groups are made around a model site by the group command, never from parameters.
        CF_FAIL_IF(parameters.siteType == kGroup || siteTypeFlagsFromMwSiteType(parameters.siteType) == 0);
        // A registered kind may supply only one of its two functions; an empty create falls back
        // to the base version here, and an empty wrap falls back to this class in
        // siteWithSSiteRef().
        const auto kind = kinds().find(parameters.siteType);
        const HORef<SSite> site = kind != kinds().end() && kind->second.create
                                      ? kind->second.create(parameters)
                                      : createSSiteWithParameters(parameters);
        CF_FAIL_IF(!site);
        return siteWithSSiteRef(site);
    });
}

std::shared_ptr<mw_Site> mw_Site::siteWithSSiteRef(const HORef<SSite>& site)
{
    return CF_GUARDED(std::shared_ptr<mw_Site>(), [&] {
        const int type = siteTypeFromSSiteRef(site);
        CF_FAIL_IF(type == 0);
        // The lookup uses the type read from the model site, not the type a caller asked for, so
        // wrapper and model agree even if a create function returned another kind.
        const auto kind = kinds().find(type);
        std::shared_ptr<mw_Site> object = kind != kinds().end() && kind->second.wrap
                                              ? kind->second.wrap(site)
                                              : std::make_shared<mw_Site>(site);
        CF_FAIL_IF(!object);
        // Called after construction because a virtual call made in the base constructor would not
        // reach the subclass. An object built by its constructor alone has not had this step.
        object->initEffects();
        return object;
    });
}

mw_Site::mw_Site(const HORef<SSite>& site) : mSiteRef(site)
{
    // Inside the constructor this runs the base setPlacement(), even for subclasses that override
    // it. There is no old placement and no panel yet, so nothing is registered for undo; the
    // record just read is written back to the model unchanged.
    setPlacement(
        mw_Placement::create(mSiteRef ? mSiteRef->GetSiteStruct().placement : mw_Placement::defaultRecord()));
}

mw_Site::~mw_Site() = default;

void mw_Site::forwardRedrawSignals()
{
    // The braced list compiles only while these signals share one signature, so a signal with
    // other arguments needs its own connect call.
    for (auto signal : {&mw_Site::hiddenChanged, &mw_Site::alignXChanged, &mw_Site::alignYChanged,
                        &mw_Site::geometryChanged})
        connect(this, signal, this, &mw_Site::needsRedrawChanged);
}

void mw_Site::connectNotify(const QMetaMethod& signal)
{
    QObject::connectNotify(signal);
    // The flag is set before connecting because each connect on this object enters connectNotify()
    // again. The forwarding connections stay in place after the last observer has gone.
    if (!mForwardsRedraw && signal == QMetaMethod::fromSignal(&mw_Site::needsRedrawChanged)) {
        mForwardsRedraw = true;
        forwardRedrawSignals();
    }
}

int mw_Site::siteType() const
{
    // The test avoids an error report: a site without a model answers 0 quietly, which lets
    // resourcePath() and setResourcePath() use the type as their check for a model too.
    return mSiteRef ? siteTypeFromSSiteRef(mSiteRef) : 0;
}

pf::UndoManager* mw_Site::undoManager() const
{
    return mPanel ? mPanel->undoManager() : nullptr;
}

// Placement

void mw_Site::setPlacement(const std::shared_ptr<mw_Placement>& placement)
{
    // Compares the objects, not their records: another object with an equal record is still
    // installed, announced and, in a document, registered for undo.
    if (placement == mPlacement)
        return;
    const std::shared_ptr<mw_Placement> old = std::move(mPlacement);
    // Undo steps can keep the old object alive, so it must be disconnected; otherwise a later
    // change to it would still call observePlacement() and push the wrong record into the model.
    disconnect(mPlacementConnection);
    mPlacement = placement;
    // Null only detaches the placement: the model keeps its last record and no undo step is
    // registered, though both signals are still sent.
    if (mPlacement) {
        mPlacementConnection =
            connect(mPlacement.get(), &mw_Placement::placementChanged, this, &mw_Site::observePlacement);
        pushPlacementToModel();
        registerPlacementUndo(old);
    }
    emit placementReplaced();
    emit geometryChanged();
}

void mw_Site::observePlacement(const Placement& oldRecord)
{
    // The placement already holds the new record when this runs. If a pivot moved from x 10 to x
    // 25, oldRecord has 10 and the placement 25: the model gets 25 and the undo step a clone set
    // back to 10. Equal records skip both and only send the signal. The clone has no connection to
    // this site, so setting it does not come back here.
    if (oldRecord != mPlacement->placement()) {
        std::shared_ptr<mw_Placement> old = mPlacement->clone();
        old->setPlacement(oldRecord);
        pushPlacementToModel();
        registerPlacementUndo(old);
    }
    emit geometryChanged();
}

void mw_Site::pushPlacementToModel()
{
    if (!mSiteRef)
        return;
    CF_GUARDED_VOID([&] { mSiteRef->SetPlacement(mPlacement->placement()); });
}

void mw_Site::registerPlacementUndo(const std::shared_ptr<mw_Placement>& old)
{
    pf::UndoManager* undo = undoManager();
    // No old object means the first placement is being installed, which has nothing to return to.
    if (!old || !undo)
        return;
    // The step keeps the old object but applies only its record, to whichever placement is
    // installed when undo runs.
    undo->registerUndo(
        this, [keeper = pf::undoKeeper(this), site = this, old] { site->updateWithNewPlacement(old); },
        mw_SiteKeys::kSitePropertyPlacementKey);
}

void mw_Site::updateWithNewPlacement(const std::shared_ptr<mw_Placement>& placement)
{
    if (!placement || !mPlacement)
        return;
    // Copies the record into the installed object, so observers of that object stay connected. The
    // change passes through observePlacement(), which updates the model and registers the opposite
    // step.
    mPlacement->setPlacement(placement->placement());
    setNeedsRedraw(true);
}

void mw_Site::synchronizePlacementFromSSite()
{
    if (!mSiteRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // Observers of the placement see the change; the site itself neither pushes nor registers it.
    disconnect(mPlacementConnection);
    mPlacement->setPlacement(mSiteRef->GetSiteStruct().placement);
    // Without reconnecting, later edits of the placement would no longer reach the model or the
    // undo manager.
    mPlacementConnection =
        connect(mPlacement.get(), &mw_Placement::placementChanged, this, &mw_Site::observePlacement);
    // Sent by hand because observePlacement(), which normally sends it, was disconnected during
    // the update.
    emit geometryChanged();
}

void mw_Site::translatePlacementBy(const QPointF& delta)
{
    // Needs no push or undo code of its own: the change to the pivot is picked up by
    // observePlacement().
    mPlacement->setPivot(mPlacement->pivot() + delta);
}

void mw_Site::groupEditPlacement(const Placement& oldGroup, const Placement& newGroup)
{
    if (oldGroup == newGroup)
        return;
    if (!mSiteRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // The model computes the member's new record first, while the placement object still holds the
    // old one. That untouched object is what setPlacement() below turns into the undo step, so it
    // must not be synchronized in between.
    CF_GUARDED_VOID([&] { mSiteRef->GroupEditPlacement(oldGroup, newGroup, 2); });
    // A new object keeps the flags; the old one becomes the undo step.
    std::shared_ptr<mw_Placement> moved = mPlacement->clone();
    moved->setPlacement(mSiteRef->GetSiteStruct().placement);
    setPlacement(moved);
}

void mw_Site::scalePlacement(const QSizeF& oldSize, const QSizeF& newSize, bool resizeObjects)
{
    if (!mSiteRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    if (!mSiteRef->IsAlterable())
        return;
    // Scaling a clone leaves the installed object with the size before the change, ready to become
    // the undo step.
    std::shared_ptr<mw_Placement> scaled = mPlacement->clone();
    scaled->scalePlacement(oldSize, newSize, 0, resizeObjects ? 2 : 0);
    setPlacement(scaled);
    // Asks for a full redraw, as the content has to be laid out for the new size.
    mSiteRef->GetSiteStruct().doLevel = SSite::kRedrawAll;
}

bool mw_Site::isPointInSite(const QPointF& point) const
{
    return mPlacement && mPlacement->intersectsPoint(point);
}

bool mw_Site::intersectsRect(const QRectF& rect) const
{
    // Tests the placement's bounds, whereas isPointInSite() leaves the test to the placement
    // itself. Rectangles that only share an edge do not intersect, nor does one with zero width or
    // height.
    return mPlacement && mPlacement->bounds().intersects(rect);
}

// Flags and alignment

bool mw_Site::hidden() const
{
    if (!mSiteRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        // With no model there is nothing to show, so the site counts as hidden.
        return true;
    }
    return mSiteRef->IsHidden();
}

void mw_Site::store_hidden(const bool& value)
{
    if (mSiteRef)
        mSiteRef->SetHidden(value);
}

quint8 mw_Site::alignX() const
{
    if (!mSiteRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 0xF0;
    }
    // The nibble stays in its place and is not shifted down: an alignment byte of 0x21 gives 0x20
    // here and 0x01 from alignY().
    return mSiteRef->GetSiteStruct().alignment & 0xF0;
}

void mw_Site::store_alignX(const quint8& value)
{
    if (mSiteRef) {
        uint8_t& alignment = mSiteRef->GetSiteStruct().alignment;
        // Replaces the high nibble and keeps the vertical one: storing 0x40 into 0x21 gives 0x41.
        // Low bits in the value are dropped.
        alignment = uint8_t((value & 0xF0) | (alignment & 0x0F));
    }
}

quint8 mw_Site::alignY() const
{
    if (!mSiteRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 0x0F;
    }
    return mSiteRef->GetSiteStruct().alignment & 0x0F;
}

void mw_Site::store_alignY(const quint8& value)
{
    if (mSiteRef) {
        uint8_t& alignment = mSiteRef->GetSiteStruct().alignment;
        // The mirror case: storing 0x32 into 0x21 keeps the high 0x20, takes only the 0x02 and
        // gives 0x22.
        alignment = uint8_t((alignment & 0xF0) | (value & 0x0F));
    }
}

bool mw_Site::memberOfGroup() const
{
    return mSiteRef && mSiteRef->IsMemberOfGroup();
}

void mw_Site::store_memberOfGroup(const bool& value)
{
    if (mSiteRef)
        mSiteRef->SetMemberOfGroup(value);
}

bool mw_Site::isPlaceholder() const
{
    if (!mSiteRef)
        return false;
    // The model's flag decides first, and the picture check can only add to it. Clearing the flag
    // with store_isPlaceholder() therefore does not make this false while the site still shows a
    // placeholder picture.
    if (mSiteRef->IsPlaceholder())
        return true;
    // A picture (or a photo frame's picture) of the placeholder folder is one as well.
    const int type = siteType();
    const auto& isPlaceholderImage = pf::service<PlaceholderImageCheck>();
    // The service may be empty, so it is tested before the call. The type test in front guarantees
    // a model site to pass.
    return (type == kGraphic || type == kPhotoFrame) && isPlaceholderImage && isPlaceholderImage(*mSiteRef);
}

void mw_Site::store_isPlaceholder(const bool& value)
{
    if (mSiteRef)
        mSiteRef->SetIsPlaceholder(value);
}

bool mw_Site::alterable() const
{
    return mSiteRef && mSiteRef->IsAlterable();
}

void mw_Site::store_alterable(const bool& value)
{
    if (mSiteRef)
        mSiteRef->SetAlterable(value);
}

// Extensible properties

SSite* mw_Site::propertyOwner(const QString& key) const
{
    if (!mSiteRef || key.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    return mSiteRef.get();
}

QVariant mw_Site::exProperty(const QString& key) const
{
    const SSite* site = propertyOwner(key);
    return site ? site->GetExProperty(key).get() : QVariant();
}

void mw_Site::changeExProperty(const QString& key, const std::function<void(SSite&)>& change)
{
    SSite* site = propertyOwner(key);
    if (!site)
        return;
    // Value and option word are both read before the change, whichever of them it touches, since
    // one call may alter both.
    const QVariant oldValue = site->GetExProperty(key).get();
    const uint32_t oldOptions = site->GetExPropertyOptions(key);
    change(*site);
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(this, [keeper = pf::undoKeeper(this), owner = this, key, oldValue, oldOptions] {
            // Undo goes through this same method, which registers the redo. If value 3 without
            // options became 5 with options 1, undo writes 3 and removes the options, and in doing
            // so remembers 5 and 1.
            owner->changeExProperty(key, [&](SSite& s) {
                // An invalid value means the key was absent, so undo removes the key instead of
                // storing an empty value under it.
                if (oldValue.isValid())
                    s.SetExProperty(key, oldValue);
                else
                    s.RemoveExProperty(key);
                // An option word of 0 is treated as no options and is restored by removing the
                // entry.
                if (oldOptions)
                    s.SetExPropertyOptions(key, oldOptions);
                else
                    s.RemoveExPropertyOptions(key);
            });
        });
    setNeedsRedraw(true);
}

void mw_Site::setExProperty(mw_ModelWriteKey, const QString& key, const QVariant& value)
{
    changeExProperty(key, [&](SSite& site) { site.SetExProperty(key, value); });
}

void mw_Site::setExProperty(mw_ModelWriteKey, const QString& key, const QVariant& value, uint32_t options)
{
    changeExProperty(key, [&](SSite& site) { site.SetExPropertyWithOptions(key, value, options); });
}

void mw_Site::removeExProperty(mw_ModelWriteKey, const QString& key)
{
    changeExProperty(key, [&](SSite& site) { site.RemoveExProperty(key); });
}

uint32_t mw_Site::exPropertyOptions(const QString& key) const
{
    const SSite* site = propertyOwner(key);
    return site ? site->GetExPropertyOptions(key) : 0;
}

void mw_Site::setExPropertyOptions(mw_ModelWriteKey, const QString& key, uint32_t options)
{
    changeExProperty(key, [&](SSite& site) { site.SetExPropertyOptions(key, options); });
}

void mw_Site::removeExPropertyOptions(mw_ModelWriteKey, const QString& key)
{
    changeExProperty(key, [&](SSite& site) { site.RemoveExPropertyOptions(key); });
}

QVariantMap mw_Site::exPropertiesWithOptions(uint32_t mask) const
{
    if (!mSiteRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return mSiteRef->GetExPropertiesWithOptions(mask).get();
}

QVariant mw_Site::valueForUndefinedKey(const QString& key) const
{
    // Unlike exProperty(), this reports nothing for a missing model site, so key paths and the
    // calendar getters can probe any site.
    return mSiteRef ? mSiteRef->GetExProperty(key).get() : QVariant();
}

bool mw_Site::setValueForUndefinedKey(const QString&, const QVariant&)
{
    return false;
}

QString mw_Site::calendarElementType() const
{
    return valueForUndefinedKey(QLatin1String(mw_SiteKeys::kCalendarElementTypeKey)).toString();
}

uint32_t mw_Site::calendarElementIndex() const
{
    const QVariant index = valueForUndefinedKey(QLatin1String(mw_SiteKeys::kCalendarElementIndexKey));
    bool isNumber = false;
    const qlonglong value = index.toLongLong(&isNumber);
    // QVariant also converts text to numbers, so text is ruled out by its type: a stored 7 gives
    // 7, while the string "7", -1 and 4294967296 all give pf::kNotFound.
    const bool numeric = index.typeId() != QMetaType::QString && index.typeId() != QMetaType::QByteArray;
    return isNumber && numeric && value >= 0 && value <= qlonglong(UINT32_MAX) ? uint32_t(value)
                                                                               : pf::kNotFound;
}

QDate mw_Site::calendarElementDate() const
{
    const QVariant date = valueForUndefinedKey(QLatin1String(mw_SiteKeys::kCalendarElementDateKey));
    // Having no date is normal for a site that is no calendar element and is not reported; a value
    // of any type other than the two below is.
    if (!date.isValid())
        return {};
    if (date.typeId() == QMetaType::QDateTime)
        return date.toDateTime().date();
    if (date.typeId() == QMetaType::QDate)
        return date.toDate();
    CReportError::ReportError(__FILE__, __LINE__);
    return {};
}

// Answers of the kinds

int mw_Site::countOfGroupedSites() const
{
    // Reported because only a kind with members has a count to give; such a kind overrides this.
    CReportError::ReportError(__FILE__, __LINE__);
    return 0;
}

QString mw_Site::searchText() const
{
    if (!mSiteRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    return mSiteRef->GetSearchText();
}

QString mw_Site::resourcePath() const
{
    switch (siteType()) {
    case kGraphic:
    case kBasicShape:
    case kFill:
        return mSiteRef->GetResourcePath();
    default:
        return QStringLiteral("");
    }
}

void mw_Site::setResourcePath(const QString& path)
{
    switch (siteType()) {
    case kGraphic:
    case kBasicShape:
    case kFill:
    // Photo frames accept a path here, although the base resourcePath() answers "" for them.
    case kPhotoFrame:
        (void)mSiteRef->SetResourcePath(path);
        break;
    default:
        break;
    }
}

// Drawing

void mw_Site::draw(QPainter& painter) const
{
    if (!mPanel || !mSiteRef)
        return;
    // The panel supplies the mapping, which is why a site outside a panel draws nothing here;
    // drawSite() takes its mapping from the caller instead.
    const HORef<const SPanel> panel = mPanel->panelRef();
    if (!panel)
        return;
    const Mapping mapping = panel->GetMapping();
    drawOn(painter, [&] { mSiteRef->Draw(mapping, kDrawAloneFlags, nullptr); });
}

void mw_Site::drawSite(const mw_Site& site, const Mapping& mapping, GContext& context)
{
    if (!site.mSiteRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    site.mSiteRef->GetSiteStruct().doLevel = SSite::kRedrawAll;
    SDapLib::InitContextDrawDevice(&context);
    // The guard ensures the device opened above is closed even when drawing fails.
    CF_GUARDED_VOID([&] { site.mSiteRef->Draw(mapping, kDrawAloneFlags, nullptr); });
    SDapLib::CloseDrawDevice();
}

// Archiving and copying

QCborMap mw_Site::encode() const
{
    QCborMap archive;
    if (!mSiteRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return archive;
    }
    archive.insert(QLatin1String(mw_SiteKeys::kSitePropertySiteRefKey),
                   mw_SiteArchive::encodeModelSite(*mSiteRef));
    // The placement is archived beside the model site, which carries a record of its own; decode()
    // lets this one win.
    archive.insert(QLatin1String(mw_SiteKeys::kSitePropertyPlacementKey),
                   mPlacement ? QCborValue(mPlacement->encode()) : QCborValue());
    archive.insert(QLatin1String(mw_SiteKeys::kSitePropertyEffectKey), encodeEffect());
    return archive;
}

std::shared_ptr<mw_Site> mw_Site::decode(const QCborValue& archive)
{
    return CF_GUARDED(std::shared_ptr<mw_Site>(), [&] {
        // Checked first because toMap() on any other value gives an empty map, which would hide
        // the real cause of the failure.
        CF_FAIL_IF(!archive.isMap());
        const QCborMap map = archive.toMap();
        const HORef<SSite> model =
            mw_SiteArchive::decodeModelSite(map.value(QLatin1String(mw_SiteKeys::kSitePropertySiteRefKey)));
        CF_FAIL_IF(!model);
        const std::shared_ptr<mw_Placement> placement =
            mw_Placement::decode(map.value(QLatin1String(mw_SiteKeys::kSitePropertyPlacementKey)));
        CF_FAIL_IF(!placement);
        std::shared_ptr<mw_Site> site = siteWithSSiteRef(model);
        CF_FAIL_IF(!site);
        // The factory has already made a placement from the model's record; this replaces it and
        // pushes the archived record into the model. The new site has no panel, so no undo step
        // arises.
        site->setPlacement(placement);
        // Comes last because the factory's initEffects() has by then set up the effects from the
        // model. A kind that rejects its archived effect makes the whole decoding fail.
        CF_FAIL_IF(!site->decodeEffect(map.value(QLatin1String(mw_SiteKeys::kSitePropertyEffectKey))));
        return site;
    });
}

std::shared_ptr<mw_Site> mw_Site::copy() const
{
    if (!mSiteRef) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    // Only the model site is cloned. Placement and effects are made anew from the clone by the
    // factory, so the two sites share neither, and an empty clone gives null.
    return siteWithSSiteRef(mSiteRef->Clone());
}
