/*
 * Turns mouse positions into changes of the selected placements and draws their outlines and
 * handles over the panel. A selection change flows through capabilities, grab metrics with their
 * enable mask, and tracking areas, in that order, since each is computed from the one before.
 * Hovering picks the active grab from the tracking areas. A drag step maps the pointer into legacy
 * panel coordinates, has the engine edit the primary record and repeats that change on clones,
 * which drawing and status prefer while they exist. Completing writes the clones to the sites;
 * cancelling just drops them. Either way endTrackingSession() returns the tool to hovering.
 */
#include "workspace/uit_PlacementTracker.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "engine/core/DaptypePlacement.h"
#include "engine/core/PlacementDrawing.h"
#include "foundation/CReportError.h"
#include "model/SDapStruct.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "widgets/ModalTracker.h"
#include "workspace/ui_CursorRegistry.h"

namespace {

// Indexed by grab: 0 to 7 resize, 8 moves, 9 rotates, 10 skews. The values must match
// TrackingType.
constexpr std::array<int, uit_PlacementTracker::kGrabCount> kTrackingTypes{0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
// Direction of each resize handle from the centre of an unrotated placement, in degrees
// counterclockwise from the right: grab 0 is top left at 135, grab 3 bottom right at 315. The last
// three entries only fill the array, as cursorForGrab() reads it for resize grabs alone.
constexpr std::array<double, uit_PlacementTracker::kGrabCount> kBaseAngles{135, 45,  225, 315, 180, 90,
                                                                           0,   270, 0,   0,   0};

// Bit n of the mask enables grab n, so 0x100 is grab 8, 0x0F the four corners 0 to 3 and 0xFF the
// corners with the four sides. Renumbering the grabs means changing these masks too.
constexpr uint16_t kEnableMove = 0x100;
constexpr uint16_t kEnableRotate = 0x200;
constexpr uint16_t kEnableSkew = 0x400;
constexpr uint16_t kEnableCorners = 0x0F;
constexpr uint16_t kEnableSizes = 0xFF;
constexpr uint16_t kLeastExtent = 4;

// 0 none, 1 some, 2 all (and for no placements).
int capability(const std::vector<std::shared_ptr<mw_Placement>>& placements,
               bool (mw_Placement::*has)() const)
{
    const auto count =
        std::count_if(placements.begin(), placements.end(), [has](const auto& p) { return (*p.*has)(); });
    // This test comes first so that an empty list, where 0 equals 0, answers 2 and not 0.
    if (std::size_t(count) == placements.size())
        return 2;
    return count > 0 ? 1 : 0;
}

// The record in view coordinates, grown a little so the outline clears the content.
Placement mapForTracking(const Placement& record, const Mapping& mapping)
{
    Placement mapped = record;
    SDapStruct::RotangleMapPlacement(&mapped, mapping.source, mapping.destination);
    // An arc grows in breadth only; its length stays as mapped.
    if (mapped.IsArc()) {
        mapped.breadth = uint16_t(mapped.breadth + 5);
    } else {
        mapped.length = uint16_t(mapped.length + 4);
        mapped.breadth = uint16_t(mapped.breadth + 4);
    }
    return mapped;
}

// Maps a view point back through the mapping, from destination to source. The fraction is cut off
// before mapping, so 10.9 enters as 10.
APoint toPanel(const QPointF& location, const Mapping& mapping)
{
    APoint point{int16_t(std::trunc(location.x())), int16_t(std::trunc(location.y()))};
    DaptypeMapPoint(&point, &mapping.destination.rect, &mapping.source);
    return point;
}

// One drag step: E becomes the starting placement O edited by dragging the grab to the location.
void moveGrabSize(const Mapping& mapping, GrabMetrics& metrics, Placement& edited, uint32_t grab,
                  const Placement& start, const QPointF& location)
{
    const APoint point = toPanel(location, mapping);
    // The engine works on a copy of the metrics, with these two fields fixed for the step. The
    // copy is handed back at the end, so whatever the engine changed in it reaches the next step.
    GrabMetrics copy = metrics;
    copy.grid = 1;
    copy.always90 = 0;
    Placement dragged = edited;
    if (DaptypeGrabEditPlacement(&dragged, &copy, point.x, point.y, int16_t(grab)) != 0)
        CReportError::ReportError(__FILE__, __LINE__);
    // Start and dragged serve as the before and after of the change, which is applied to the
    // edited record.
    DaptypeLikewiseEditPlacement(&edited, &start, &dragged);
    // Only an exact zero is replaced: 0 becomes 4, while 1 stays 1. The placement thus keeps some
    // extent after being dragged flat.
    if (edited.length == 0)
        edited.length = kLeastExtent;
    if (edited.breadth == 0)
        edited.breadth = kLeastExtent;
    metrics = copy;
}

QImage makeGrabImage(int trackingType)
{
    QImage image(11, 11, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 20, 20), 1));
    // The half-pixel offset puts the centre of the one-pixel pen on pixel centres, from 0.5 to
    // 10.5, so the frame stays sharp and inside the 11 pixels.
    const QRectF box(0.5, 0.5, 10, 10);
    switch (trackingType) {
    case uit_PlacementTracker::kRotate:
        painter.setBrush(QColor(80, 160, 80));
        painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case uit_PlacementTracker::kSkew: {
        painter.setBrush(QColor(70, 120, 210));
        const QPointF c = box.center();
        painter.drawPolygon(
            QPolygonF{{c.x(), box.top()}, {box.right(), c.y()}, {c.x(), box.bottom()}, {box.left(), c.y()}});
        break;
    }
    default:
        painter.setBrush(Qt::white);
        painter.drawRect(box.adjusted(1, 1, -1, -1));
        break;
    }
    return image;
}

} // namespace

uit_PlacementTracker::uit_PlacementTracker(QWidget* parentView, QObject* parent)
    : uit_Tool(parentView, parent)
{
    // The selection metrics are still all 0 here, so the mask comes out 0 and no grab is enabled
    // until a selection is set.
    resetGrabMetrics();
}

uit_PlacementTracker::~uit_PlacementTracker()
{
    // Disconnects while the members used by the slots still exist. QObject would drop the
    // connections by itself only in its own destructor, after those members are gone.
    stopObservingSites();
}

void uit_PlacementTracker::setPanel(const std::shared_ptr<mw_Panel>& panel)
{
    if (panel == mPanel)
        return;
    mPanel = panel;
    resetTrackingAreas();
    setNeedsDisplay();
}

// The frame may change during a drag: dragTo() computes the mapping anew at each step, and the
// tracking areas are rebuilt when the session ends.
void uit_PlacementTracker::setPanelFrame(const QRectF& frameInView)
{
    if (frameInView == mPanelFrame)
        return;
    mPanelFrame = frameInView;
    resetTrackingAreas();
    setNeedsDisplay();
}

// Selection

void uit_PlacementTracker::setSelectedSites(const mw_SiteList& sites)
{
    // The old connections must go first, because startObservingSites() appends to the same list
    // and a site in both selections would otherwise be connected twice.
    stopObservingSites();
    mSites = sites;
    startObservingSites();
    selectionDidChange();
}

void uit_PlacementTracker::startObservingSites()
{
    for (const std::shared_ptr<mw_Site>& site : mSites) {
        mSiteConnections.push_back(connect(site.get(), &mw_Site::geometryChanged, this,
                                           &uit_PlacementTracker::sitePlacementValueDidChange));
        // The presentation signal belongs to the placement object, not to the site. When a site
        // gets another placement, the connections are therefore rebuilt, or the tool would go on
        // listening to the old object.
        mSiteConnections.push_back(connect(site.get(), &mw_Site::placementReplaced, this, [this] {
            stopObservingSites();
            startObservingSites();
        }));
        if (mw_Placement* placement = site->placementObject())
            mSiteConnections.push_back(connect(placement, &mw_Placement::presentationChanged, this,
                                               &uit_PlacementTracker::sitePlacementPresentationDidChange));
    }
}

void uit_PlacementTracker::stopObservingSites()
{
    for (const QMetaObject::Connection& connection : mSiteConnections)
        disconnect(connection);
    mSiteConnections.clear();
}

// Keeps the order of the sites but skips those without a placement, so the result can be shorter
// than mSites. Code that pairs the two lists by index has to compare their sizes first, as
// complete() does.
std::vector<std::shared_ptr<mw_Placement>> uit_PlacementTracker::selectedPlacements() const
{
    std::vector<std::shared_ptr<mw_Placement>> placements;
    for (const std::shared_ptr<mw_Site>& site : mSites) {
        if (site->placement())
            placements.push_back(site->placement());
    }
    return placements;
}

std::shared_ptr<mw_Placement> uit_PlacementTracker::primaryPlacement() const
{
    // Null also when the last site has no placement, even if earlier sites have one.
    return mSites.empty() ? nullptr : mSites.back()->placement();
}

std::vector<std::shared_ptr<mw_Placement>> uit_PlacementTracker::displayedPlacements() const
{
    // The clones of a running drag take the place of the real placements, so drawing shows the
    // preview without a separate path.
    return mModifiedPlacements.empty() ? selectedPlacements() : mModifiedPlacements;
}

void uit_PlacementTracker::resetSelectionMetrics()
{
    const auto placements = selectedPlacements();
    mSelectionMetrics.canSkew = capability(placements, &mw_Placement::canSkew);
    mSelectionMetrics.canRotate = capability(placements, &mw_Placement::canRotate);
    mSelectionMetrics.canSize = capability(placements, &mw_Placement::canSize);
    mSelectionMetrics.canMove = capability(placements, &mw_Placement::canMove);
    mSelectionMetrics.shouldMaintainAspectRatio =
        capability(placements, &mw_Placement::shouldMaintainAspectRatio);
    mSelectionMetrics.overflow = capability(placements, &mw_Placement::overflow);
}

// Needs current selection metrics, so resetSelectionMetrics() has to run before it. It starts from
// a fresh record, which also drops the pointer offset and modifier state of an earlier drag.
void uit_PlacementTracker::resetGrabMetrics()
{
    mGrabMetrics = GrabMetrics{};
    mGrabMetrics.rotationArm = 307;
    mGrabMetrics.skewingArm = 307;
    mGrabMetrics.handleWidth = 15;
    mGrabMetrics.handleHeight = 15;
    mGrabMetrics.grid = 0;
    uint16_t mask = 0;
    // A grab is enabled only if all selected placements support it, since a drag changes them
    // alike. With move, rotate and size but no skew and no fixed aspect ratio, the mask is 0x100 |
    // 0x200 | 0xFF = 0x3FF.
    if (mSelectionMetrics.canSkew == 2)
        mask |= kEnableSkew;
    if (mSelectionMetrics.canRotate == 2)
        mask |= kEnableRotate;
    // One placement that keeps its aspect ratio is enough to remove the side handles 4 to 7 for
    // the whole selection.
    if (mSelectionMetrics.canSize == 2)
        mask |= mSelectionMetrics.shouldMaintainAspectRatio != 0 ? kEnableCorners : kEnableSizes;
    if (mSelectionMetrics.canMove == 2)
        mask |= kEnableMove;
    mGrabMetrics.enableMask = mask;
}

void uit_PlacementTracker::selectionDidChange()
{
    resetSelectionMetrics();
    resetGrabMetrics();
    resetTrackingAreas();
    setNeedsDisplay();
    reportStatus(primaryPlacement().get());
}

void uit_PlacementTracker::sitePlacementValueDidChange()
{
    resetSelectionMetrics();
    resetTrackingAreas();
    setNeedsDisplay();
    reportStatus(primaryPlacement().get());
}

// A presentation change leaves the capabilities as they were; only areas, overlay and status are
// refreshed.
void uit_PlacementTracker::sitePlacementPresentationDidChange()
{
    resetTrackingAreas();
    setNeedsDisplay();
    reportStatus(primaryPlacement().get());
}

// Grabs and cursors

void uit_PlacementTracker::setActiveGrabIndex(uint32_t grab)
{
    // The check keeps mGrabIndex usable as an array index: beginTracking() replaces kNoGrab and
    // then indexes the grab points without a further test.
    if (grab >= kGrabCount && grab != kNoGrab) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mGrabIndex = grab;
}

int uit_PlacementTracker::trackingTypeForGrabIndex(uint32_t grab)
{
    return grab < kGrabCount ? kTrackingTypes[grab] : kNoTracking;
}

QCursor uit_PlacementTracker::cursorForGrab(uint32_t grab) const
{
    ui_CursorRegistry& registry = ui_CursorRegistry::sharedRegistry();
    // The platform's shape stands in when the bundle lacks the image.
    const auto registered = [&registry](const char* name, Qt::CursorShape fallback) {
        return registry.cursorForNamedImage(QString::fromLatin1(name)).value_or(QCursor(fallback));
    };
    switch (trackingTypeForGrabIndex(grab)) {
    case kResize: {
        const auto primary = primaryPlacement();
        const double rotation = primary ? primary->rotationAngleInDegrees() : 0;
        // Adding 22.5 centres the 45-degree sectors on the cursor directions, and the remainder by
        // 4 lets opposite handles share a cursor. The right handle (base 0) at a rotation of 30
        // gives floor(52.5) = 52, sector 1, the NESW cursor; unrotated grab 0 gives 157, sector 3,
        // NWSE.
        const int a = int(std::floor(rotation + kBaseAngles[grab] + 22.5));
        switch ((a / 45) % 4) {
        case 0:
            return QCursor(Qt::SizeHorCursor);
        case 1:
            return registered(ui_CursorRegistry::kResizeCursorNESW, Qt::SizeBDiagCursor);
        case 2:
            return QCursor(Qt::SizeVerCursor);
        default:
            return registered(ui_CursorRegistry::kResizeCursorNWSE, Qt::SizeFDiagCursor);
        }
    }
    case kMove:
        return QCursor(Qt::OpenHandCursor);
    case kRotate:
        return registered(ui_CursorRegistry::kRotateCursor, Qt::CrossCursor);
    case kSkew:
        return QCursor(Qt::PointingHandCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

QImage uit_PlacementTracker::grabImage(uint32_t grab) const
{
    // Built at the first call and shared by all trackers. The order is that of this array, not of
    // TrackingType, so rotate (2) is at index 1; the move grab falls to the default and looks like
    // a resize handle.
    static const std::array<QImage, 3> kImages{makeGrabImage(kResize), makeGrabImage(kRotate),
                                               makeGrabImage(kSkew)};
    switch (trackingTypeForGrabIndex(grab)) {
    case kRotate:
        return kImages[1];
    case kSkew:
        return kImages[2];
    default:
        return kImages[0];
    }
}

// Geometry

Mapping uit_PlacementTracker::computeMapping() const
{
    return panelMapping(mPanel.get(), mPanelFrame);
}

Mapping uit_PlacementTracker::panelMapping(const mw_Panel* shown, const QRectF& frameInView)
{
    if (!shown) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    Mapping mapping;
    if (const HORef<const SPanel> panel = shown->panelRef()) {
        mapping = panel->GetMapping();
    } else {
        // Without a panel record the source comes from the panel's own placement, turned into
        // legacy coordinates. Rect takes top, left, bottom, right.
        const QRectF legacy = shown->transformRectFromPanelToLegacyPanel(shown->placement());
        mapping.source = Rect{int16_t(legacy.top()), int16_t(legacy.left()), int16_t(legacy.bottom()),
                              int16_t(legacy.right())};
    }
    // The far edges are truncated from the sum, not from the size: y 10.6 with height 20.6 gives
    // top 10 and bottom 31, whereas adding truncated parts would give 30.
    const QRectF& f = frameInView;
    mapping.destination.rect =
        Rect{int16_t(std::trunc(f.y())), int16_t(std::trunc(f.x())), int16_t(std::trunc(f.y() + f.height())),
             int16_t(std::trunc(f.x() + f.width()))};
    return mapping;
}

std::array<QPointF, uit_PlacementTracker::kGrabCount>
uit_PlacementTracker::grabPoints(const Placement& record, const GrabMetrics& metrics,
                                 const Mapping& mapping) const
{
    // The grabs are computed on the grown record, so the handles lie on the outline that draw()
    // paints and not on the content's edge.
    const Placement mapped = mapForTracking(record, mapping);
    std::array<APoint, kGrabCount> points{};
    int16_t count = 0;
    if (DaptypeGetGrabs(&count, points.data(), &mapped, &metrics) != 0)
        CReportError::ReportError(__FILE__, __LINE__);
    std::array<QPointF, kGrabCount> result;
    for (std::size_t i = 0; i < kGrabCount; ++i)
        result[i] = QPointF(points[i].x, points[i].y);
    return result;
}

void uit_PlacementTracker::resetTrackingAreas()
{
    // beginTracking() empties the list and this return keeps it empty during the drag, whatever
    // signals arrive. endTrackingSession() therefore clears the flag before it calls here.
    if (mIsTracking)
        return;
    mTrackingAreas.clear();
    const auto displayed = displayedPlacements();
    if (!mPanel || displayed.empty() || mPanelFrame.isEmpty())
        return;
    // Only the last displayed placement gets hot areas.
    const auto points = grabPoints(displayed.back()->placement(), mGrabMetrics, computeMapping());
    const QSizeF size(mGrabMetrics.handleWidth, mGrabMetrics.handleHeight);
    for (uint32_t grab = 0; grab < kGrabCount; ++grab) {
        // The rectangle is centred on the grab point: a 15 by 15 handle at (100, 50) reaches from
        // (92.5, 42.5) to (107.5, 57.5).
        if (mGrabMetrics.enableMask & (1u << grab))
            mTrackingAreas.push_back(
                {QRectF(points[grab] - QPointF(size.width() / 2, size.height() / 2), size), grab});
    }
}

uint32_t uit_PlacementTracker::grabAtLocation(const QPointF& location) const
{
    // Handles drawn later lie on top.
    for (auto it = mTrackingAreas.rbegin(); it != mTrackingAreas.rend(); ++it) {
        if (it->rect.contains(location))
            return it->grab;
    }
    return kNoGrab;
}

void uit_PlacementTracker::hoverAt(const QPointF& location)
{
    // Keeps the grab fixed during a drag, as every step and the undo name depend on it.
    if (mIsTracking)
        return;
    mGrabIndex = grabAtLocation(location);
    setCursor(cursorForGrab(mGrabIndex));
}

// Dragging

bool uit_PlacementTracker::beginTracking(const QPointF& location)
{
    const auto primary = primaryPlacement();
    if (!primary || !mPanel || mIsTracking) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // A press away from the handles moves the selection. This also brings the index into range for
    // the grab points below.
    if (mGrabIndex == kNoGrab)
        mGrabIndex = kMoveGrab;
    const Mapping mapping = computeMapping();
    const APoint point = toPanel(location, mapping);
    std::array<APoint, kGrabCount> grabs{};
    int16_t count = 0;
    if (DaptypeGetGrabs(&count, grabs.data(), &primary->placement(), &mGrabMetrics) == 0) {
        // The distance from the grab point to the pointer, in panel coordinates: pointer at 105
        // and grab at 100 give 5. It stays in mGrabMetrics and so reaches the engine with each
        // step, which lets a handle be gripped off its centre.
        mGrabMetrics.locateDx = int16_t(point.x - grabs[mGrabIndex].x);
        mGrabMetrics.locateDy = int16_t(point.y - grabs[mGrabIndex].y);
    } else {
        CReportError::ReportError(__FILE__, __LINE__);
    }
    mTrackingAreas.clear();
    mIsTracking = true;
    mLastLocation = location;
    setCursor(cursorForGrab(mGrabIndex));
    emit didBeginEditing();
    return true;
}

void uit_PlacementTracker::dragTo(const QPointF& location, Qt::KeyboardModifiers modifiers)
{
    const auto primary = primaryPlacement();
    if (!mIsTracking || !primary)
        return;
    mLastLocation = location;
    // Without Shift the capability value itself is passed, so 1 (some placements) constrains as
    // well as 2 (all).
    mGrabMetrics.constrain =
        modifiers.testFlag(Qt::ShiftModifier) ? 1 : mSelectionMetrics.shouldMaintainAspectRatio;
    // Either key counts. On macOS Qt reports Command as Control and the Control key as Meta.
    mGrabMetrics.aroundCenter = modifiers & (Qt::ControlModifier | Qt::MetaModifier) ? 1 : 0;

    // Each step starts from fresh clones of the untouched placements, not from the previous step's
    // result, so rounding does not add up and dragging back to the start gives back the original
    // geometry.
    std::vector<std::shared_ptr<mw_Placement>> copies;
    for (const auto& placement : selectedPlacements())
        copies.push_back(placement->clone());
    const Placement start = primary->placement();
    Placement edited = start;
    GrabMetrics metrics = mGrabMetrics;
    moveGrabSize(computeMapping(), metrics, edited, mGrabIndex, start, location);
    // The pointer edits the primary record only; the change from start to edited is then repeated
    // on each clone, the primary's own included.
    for (const auto& copy : copies) {
        Placement record = copy->placement();
        DaptypeLikewiseEditPlacement(&record, &start, &edited);
        copy->setPlacement(record);
    }
    mGrabMetrics = metrics;
    mModifiedPlacements = std::move(copies);
    setNeedsDisplay();
    reportStatus(mModifiedPlacements.empty() ? nullptr : mModifiedPlacements.back().get());
}

bool uit_PlacementTracker::complete()
{
    if (!mIsTracking)
        return false;
    bool applied = false;
    // A drag that ends where it started (the second click of a double click) changes nothing.
    bool moved = false;
    // Compares clone and site by index. Without a drag step the list is empty and nothing counts
    // as moved. A site without a placement counts as moved, which leads to the size check below.
    for (std::size_t i = 0; i < mModifiedPlacements.size() && i < mSites.size(); ++i)
        moved = moved || !mSites[i]->placement() ||
                mModifiedPlacements[i]->placement() != mSites[i]->placement()->placement();
    if (moved) {
        if (mModifiedPlacements.size() != mSites.size()) {
            CReportError::ReportError(__FILE__, __LINE__);
        } else {
            // Local copies, because setPlacement() sends signals whose receivers may change the
            // selection while the loop runs. The name is taken now because ending the session lets
            // hovering choose another grab.
            const mw_SiteList sites = mSites;
            const auto modified = mModifiedPlacements;
            const QString name = undoName();
            emit registerUndoSelectionMemento();
            for (std::size_t i = 0; i < sites.size(); ++i)
                sites[i]->setPlacement(modified[i]);
            emit registerUndoSelectionMemento();
            // The list cannot be empty here, as a move was found in it. Without an undo manager
            // the change is still applied, just not named.
            if (pf::UndoManager* undo = sites.front()->undoManager())
                undo->setActionName(name);
            applied = true;
        }
    }
    // Runs for every outcome of a running drag, so the tool does not stay in the tracking state
    // after a refused change.
    endTrackingSession();
    return applied;
}

void uit_PlacementTracker::cancel()
{
    if (mIsTracking)
        endTrackingSession();
}

void uit_PlacementTracker::endTrackingSession()
{
    // The order matters. With the clones gone, the areas are rebuilt from the real placements;
    // with the flag cleared, resetTrackingAreas() and hoverAt() no longer return early; and
    // hoverAt() needs the new areas to find the handle under the last pointer position. Listeners
    // hear of the end last, when all state is settled.
    mModifiedPlacements.clear();
    mIsTracking = false;
    resetTrackingAreas();
    hoverAt(mLastLocation);
    setNeedsDisplay();
    reportStatus(primaryPlacement().get());
    emit didEndEditing();
}

QString uit_PlacementTracker::undoName() const
{
    switch (trackingTypeForGrabIndex(mGrabIndex)) {
    case kResize:
        return pf::StringTable::commandName("Resize");
    case kMove:
        return pf::StringTable::commandName("Move");
    case kRotate:
        return pf::StringTable::commandName("Rotate");
    case kSkew:
        return pf::StringTable::commandName("Skew");
    default:
        return pf::StringTable::commandName("Track Placements");
    }
}

bool uit_PlacementTracker::dragSelection(const QPointF& location)
{
    mGrabIndex = kMoveGrab;
    return trackSelection(location);
}

bool uit_PlacementTracker::trackSelection(const QPointF& location)
{
    QWidget* view = parentView();
    // Nothing selected or a drag already running is an ordinary refusal and is not reported,
    // unlike a missing view or a failed start.
    if (mSites.empty() || mIsTracking)
        return false;
    if (!view || !beginTracking(location)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    pf::ModalTracker tracker(view);
    pf::ModalTracker::Handlers handlers;
    handlers.moved = [this](const QPointF& position, Qt::KeyboardModifiers modifiers) {
        dragTo(position, modifiers);
    };
    // Repeats the last step, so pressing or releasing Shift takes effect without a mouse move.
    // Before the first move there are no clones, and a key alone must not create any.
    handlers.modifiersChanged = [this](Qt::KeyboardModifiers modifiers) {
        if (!mModifiedPlacements.empty())
            dragTo(mLastLocation, modifiers);
    };
    // The loop blocks until the drag ends. Even a completed one can answer false, when nothing
    // moved.
    if (tracker.run(std::move(handlers)) == pf::ModalTracker::Result::Completed)
        return complete();
    cancel();
    return false;
}

// Status

QString uit_PlacementTracker::trackingStatus(const mw_Placement* placement) const
{
    if (!placement || !mPanel)
        return QStringLiteral("");
    // Lengths in points, shown in the person's unit with its abbreviation.
    constexpr double kPointsPerPanelUnit = 72.0 / mw_Panel::kUnitsPerInch;
    const QPointF pivot =
        mPanel->transformPointToPanelFromLegacyPanel(placement->pivot()) * kPointsPerPanelUnit;
    const QSizeF size = mPanel->transformSizeFromPanelToLegacyPanel(placement->size()) * kPointsPerPanelUnit;
    // Shown from -180 to 180 degrees: the unrotated baseline is 0, not a full turn.
    double rotation = std::fmod(placement->rotationAngleInDegrees(), 360.0);
    // 350 becomes -10, while exactly 180 stays 180.
    if (rotation > 180.0)
        rotation -= 360.0;
    const double skew = placement->skewAngleInDegrees();
    const QString unit = mw_MeasurementUnit::abbreviation(mUnit);
    const auto length = [&](double points) -> QString {
        return mw_MeasurementUnit::formatPoints(points, mUnit) + QLatin1Char(' ') + unit;
    };
    // 0.05 is half of the last digit shown: -0.04 would print as -0.0 and becomes 0.0, whereas
    // -0.06 prints as -0.1.
    const auto degrees = [](double value) {
        // No "-0.0" for a hair below zero.
        return QString::number(std::abs(value) < 0.05 ? 0.0 : value, 'f', 1);
    };
    constexpr char kTable[] = "TrackingStatus";
    switch (trackingTypeForGrabIndex(mGrabIndex)) {
    case kRotate:
    case kSkew: {
        const bool rotate = trackingTypeForGrabIndex(mGrabIndex) == kRotate;
        const QString format =
            rotate ? pf::StringTable::string(kTable, QStringLiteral("kTrackingRotation"),
                                             QStringLiteral("W: %1   H: %2   Angle: %3°   Skew: %4°"))
                   : pf::StringTable::string(kTable, QStringLiteral("kTrackingSkew"),
                                             QStringLiteral("W: %1   H: %2   Angle: %3°   Skew: %4°"));
        return format.arg(length(size.width()), length(size.height()), degrees(rotation), degrees(skew));
    }
    case kResize: {
        // The arguments keep the order X, Y, W, H of the position text, and only the placeholders
        // are rearranged to show the size first. A localized string must keep these numbers; in
        // the rotation and skew texts %1 and %2 are width and height instead.
        const QString format =
            pf::StringTable::string(kTable, QStringLiteral("kTrackingSize"),
                                    QStringLiteral("W: %3   H: %4   X: %1   Y: %2   Angle: %5°   Skew: %6°"));
        return format.arg(length(pivot.x()), length(pivot.y()), length(size.width()), length(size.height()),
                          degrees(rotation), degrees(skew));
    }
    default: {
        const QString format =
            pf::StringTable::string(kTable, QStringLiteral("kTrackingPosition"),
                                    QStringLiteral("X: %1   Y: %2   W: %3   H: %4   Angle: %5°   Skew: %6°"));
        return format.arg(length(pivot.x()), length(pivot.y()), length(size.width()), length(size.height()),
                          degrees(rotation), degrees(skew));
    }
    }
}

void uit_PlacementTracker::setMeasurementUnit(mw_MeasurementUnit::Unit unit)
{
    if (unit == mUnit)
        return;
    mUnit = unit;
    // During a drag the line must go on describing the clone, not the unchanged placement of the
    // site.
    reportStatus(mIsTracking && !mModifiedPlacements.empty() ? mModifiedPlacements.back().get()
                                                             : primaryPlacement().get());
}

void uit_PlacementTracker::reportStatus(const mw_Placement* placement)
{
    emit statusChanged(trackingStatus(placement));
}

// Drawing

void uit_PlacementTracker::draw(QPainter& painter, const QRectF&)
{
    const auto displayed = displayedPlacements();
    if (!mPanel || displayed.empty() || mPanelFrame.isEmpty())
        return;
    const Mapping mapping = computeMapping();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < displayed.size(); ++i) {
        const mw_Placement& placement = *displayed[i];
        if (placement.presentation() == mw_Placement::kHidden)
            continue;
        // The last placement gets handles unless it is shown dashed. For the others the mask is
        // cleared in a copy, which also removes the rotation arm and the skewed side below.
        const bool primary = i + 1 == displayed.size() && placement.presentation() != mw_Placement::kDashed;
        GrabMetrics metrics = mGrabMetrics;
        if (!primary)
            metrics.enableMask = 0;
        const Placement mapped = mapForTracking(placement.placement(), mapping);
        const auto p = grabPoints(placement.placement(), metrics, mapping);

        QPainterPath path;
        // The arm runs from the move point (8) to the rotate handle (9). An arc shows it even when
        // it can only be moved.
        if ((metrics.enableMask & kEnableRotate) || ((metrics.enableMask & kEnableMove) && mapped.IsArc())) {
            path.moveTo(p[8]);
            path.lineTo(p[9]);
        }
        if (mapped.IsRectangle()) {
            // Goes round from top right over top left and bottom left to bottom right. With
            // skewing enabled the last side ends at the skew handle instead of the top right
            // corner, so it leads to the point that is dragged.
            path.moveTo(p[1]);
            path.lineTo(p[0]);
            path.lineTo(p[2]);
            path.lineTo(p[3]);
            path.lineTo((metrics.enableMask & kEnableSkew) ? p[10] : p[1]);
        } else {
            path.addPath(PlacementEditing::ConstructCGPathFromPlacement(mapped));
        }
        QPen pen(QColor::fromRgbF(0.1f, 0.1f, 0.1f), 1.0);
        if (placement.presentation() == mw_Placement::kDashed)
            pen.setDashPattern({1, 2});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);

        if (primary) {
            for (uint32_t grab = 0; grab < kGrabCount; ++grab) {
                if (!(metrics.enableMask & (1u << grab)))
                    continue;
                // The image box is 2 pixels smaller on each side than the hot area: 15 - 4 = 11,
                // the size of the grab images, so they are drawn unscaled.
                const QRectF box =
                    QRectF(p[grab] - QPointF(metrics.handleWidth / 2.0, metrics.handleHeight / 2.0),
                           QSizeF(metrics.handleWidth, metrics.handleHeight))
                        .adjusted(2, 2, -2, -2);
                painter.drawImage(box, grabImage(grab));
            }
        }
        // The mark stands at the bottom right corner of the last placement but means that at least
        // one selected placement overflows. It is read from the selection, not from the clones, so
        // it stays the same during a drag. The dark copy, one pixel off, keeps the red text
        // legible on any background.
        if (i + 1 == displayed.size() && mSelectionMetrics.overflow != 0) {
            QFont font = painter.font();
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(QColor(0, 0, 0, 160));
            painter.drawText(p[3] + QPointF(1, 1), QStringLiteral("T..."));
            painter.setPen(Qt::red);
            painter.drawText(p[3], QStringLiteral("T..."));
        }
    }
    painter.restore();
}
