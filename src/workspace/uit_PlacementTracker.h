#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QCursor>
#include <QImage>
#include <QMetaObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "document/mw_Panel.h"
#include "document/mw_Placement.h"
#include "document/mw_Site.h"
#include "engine/core/GrabMetrics.h"
#include "engine/core/Mapping.h"
#include "workspace/mw_MeasurementUnit.h"
#include "workspace/uit_Tool.h"

// The selection tool of the document window: outlines every selected site, draws the handles of the
// primary (last selected) placement, and drags a handle or the selection to move, resize, rotate or
// skew all selected placements alike. While dragging only copies change and only the overlay redraws;
// completing writes each site's placement once, as one undo step bracketed by selection mementos.
// The drag itself is a state machine (beginTracking, dragTo, complete, cancel); trackSelection() feeds it
// from the mouse through a modal loop.
class uit_PlacementTracker : public uit_Tool
{
    Q_OBJECT

public:
    static constexpr uint32_t kNoGrab = 0x7FFFFFFF;
    static constexpr uint32_t kGrabCount = 11;
    static constexpr uint32_t kMoveGrab = 8;
    static constexpr uint32_t kRotateGrab = 9;
    static constexpr uint32_t kSkewGrab = 10;

    enum TrackingType
    {
        kNoTracking = -1,
        kResize = 0,
        kMove = 1,
        kRotate = 2,
        kSkew = 3
    };

    // 0 when no selected placement has the capability, 1 when some have it, 2 when all have it (and for
    // an empty selection).
    struct SelectionMetrics
    {
        int canSkew = 0;
        int canRotate = 0;
        int canSize = 0;
        int canMove = 0;
        int shouldMaintainAspectRatio = 0;
        int overflow = 0;
    };

    // A handle's hot rectangle in the parent view.
    struct TrackingArea
    {
        QRectF rect;
        uint32_t grab = kNoGrab;
    };

    explicit uit_PlacementTracker(QWidget* parentView = nullptr, QObject* parent = nullptr);
    ~uit_PlacementTracker() override;

    // The panel the selection lies on, and where its rectangle lies in the parent view.
    void setPanel(const std::shared_ptr<mw_Panel>& panel);
    [[nodiscard]] const std::shared_ptr<mw_Panel>& panel() const { return mPanel; }
    void setPanelFrame(const QRectF& frameInView);
    [[nodiscard]] QRectF panelFrame() const { return mPanelFrame; }

    [[nodiscard]] const mw_SiteList& selectedSites() const { return mSites; }
    void setSelectedSites(const mw_SiteList& sites);
    [[nodiscard]] std::vector<std::shared_ptr<mw_Placement>> selectedPlacements() const;
    [[nodiscard]] std::shared_ptr<mw_Placement> primaryPlacement() const;
    [[nodiscard]] const std::vector<std::shared_ptr<mw_Placement>>& modifiedPlacements() const
    {
        return mModifiedPlacements;
    }
    [[nodiscard]] std::vector<std::shared_ptr<mw_Placement>> displayedPlacements() const;

    [[nodiscard]] const GrabMetrics& grabMetrics() const { return mGrabMetrics; }
    void resetGrabMetrics();
    [[nodiscard]] const SelectionMetrics& selectionMetrics() const { return mSelectionMetrics; }
    void resetSelectionMetrics();

    [[nodiscard]] uint32_t activeGrabIndex() const { return mGrabIndex; }
    // 0..10 or kNoGrab; anything else is reported and ignored.
    void setActiveGrabIndex(uint32_t grab);
    [[nodiscard]] static int trackingTypeForGrabIndex(uint32_t grab);
    // The cursor over a handle: resize cursors follow the primary placement's rotation.
    [[nodiscard]] QCursor cursorForGrab(uint32_t grab) const;

    // Legacy panel coordinates to parent-view pixels (whole numbers, truncated). All zero without a panel.
    [[nodiscard]] Mapping computeMapping() const;
    // The same for any panel shown in the frame (parent-view pixels); all zero without a panel.
    [[nodiscard]] static Mapping panelMapping(const mw_Panel* panel, const QRectF& frameInView);
    // The 11 grab points of a placement record (legacy coordinates) in the parent view.
    [[nodiscard]] std::array<QPointF, kGrabCount>
    grabPoints(const Placement& record, const GrabMetrics& metrics, const Mapping& mapping) const;
    [[nodiscard]] const std::vector<TrackingArea>& trackingAreas() const { return mTrackingAreas; }
    void resetTrackingAreas();
    // The handle under a point of the parent view: kNoGrab when none.
    [[nodiscard]] uint32_t grabAtLocation(const QPointF& location) const;
    // Hovering: the handle under the point becomes the active grab and sets the parent view's cursor.
    void hoverAt(const QPointF& location);

    // The drag. beginTracking locates the pointer against the active grab (move when none);
    // false (reported) without a primary placement or panel.
    bool beginTracking(const QPointF& location);
    // Shift constrains (always when a selected placement keeps its aspect ratio); Ctrl (or Meta) works
    // about the centre.
    void dragTo(const QPointF& location, Qt::KeyboardModifiers modifiers);
    // Applies the modified placements as one undo step; false when nothing was dragged.
    bool complete();
    void cancel();
    [[nodiscard]] bool isTracking() const { return mIsTracking; }
    // Makes the move grab active and tracks the mouse until release or Escape.
    bool dragSelection(const QPointF& location);
    // Tracks the mouse with the active grab; answers whether a change was applied.
    bool trackSelection(const QPointF& location);

    // The status line for a placement: position and size in the measurement unit, angles in degrees.
    [[nodiscard]] QString trackingStatus(const mw_Placement* placement) const;
    [[nodiscard]] mw_MeasurementUnit::Unit measurementUnit() const { return mUnit; }
    void setMeasurementUnit(mw_MeasurementUnit::Unit unit);

    void draw(QPainter& painter, const QRectF& exposed) override;

signals:
    // The window controller records the selection for undo around the change.
    void registerUndoSelectionMemento();
    void statusChanged(const QString& text);
    void didBeginEditing();
    void didEndEditing();

private:
    void selectionDidChange();
    void sitePlacementValueDidChange();
    void sitePlacementPresentationDidChange();
    void startObservingSites();
    void stopObservingSites();
    void reportStatus(const mw_Placement* placement);
    void endTrackingSession();
    [[nodiscard]] QString undoName() const;
    [[nodiscard]] QImage grabImage(uint32_t grab) const;

    std::shared_ptr<mw_Panel> mPanel;
    QRectF mPanelFrame;
    mw_SiteList mSites;
    std::vector<QMetaObject::Connection> mSiteConnections;
    GrabMetrics mGrabMetrics;
    SelectionMetrics mSelectionMetrics;
    std::vector<TrackingArea> mTrackingAreas;
    std::vector<std::shared_ptr<mw_Placement>> mModifiedPlacements;
    uint32_t mGrabIndex = kNoGrab;
    bool mIsTracking = false;
    QPointF mLastLocation;
    mw_MeasurementUnit::Unit mUnit = mw_MeasurementUnit::kInches;
};
