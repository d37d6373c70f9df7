#pragma once

#include <memory>
#include <vector>

#include <QCursor>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVariant>

#include "widgets/RulerMarker.h"
#include "workspace/mw_MeasurementUnit.h"
#include "workspace/uit_Tool.h"

class uic_ToolTip;

// The guides pulled out of the rulers: each guide is a marker of one of the two rulers, at a location in
// the rulers' client coordinates (working-area points). The tool draws the guides across its parent view,
// keeps a thin strip over each visible guide with a move cursor, and drags a guide with a tip that shows
// its distance from the page's corner in the person's unit. A guide dropped outside the parent view is
// removed. The drag is a state machine (beginTrackingSession, dragTo, complete, cancel) that
// trackActiveRulerMarker() feeds from the mouse.
class uit_RulerGuideTracker : public uit_Tool
{
    Q_OBJECT

public:
    using Marker = std::shared_ptr<pf::RulerMarker>;

    static constexpr char kRulerMarkerKey[] = "marker";
    static constexpr char kRulerGuidesVisibleKey[] = "guidesVisible";

    // A guide's strip in the parent view.
    struct TrackingArea
    {
        QRectF rect;
        QCursor cursor;
        Marker marker;
    };

    explicit uit_RulerGuideTracker(QWidget* parentView = nullptr, QObject* parent = nullptr);
    ~uit_RulerGuideTracker() override;

    void setParentView(QWidget* view) override;
    // Maps the rulers' client coordinates into the parent view (the view's scroll and zoom).
    void setClientTransform(const QTransform& clientToParent);
    [[nodiscard]] const QTransform& clientTransform() const { return mClientToParent; }

    // The guides, each once.
    [[nodiscard]] const std::vector<Marker>& rulerMarkers() const { return mRulerMarkers; }
    [[nodiscard]] bool guidesVisible() const { return mGuidesVisible; }
    void setGuidesVisible(bool visible);
    [[nodiscard]] bool isTracking() const { return mIsTracking; }
    [[nodiscard]] const Marker& activeRulerMarker() const { return mActiveRulerMarker; }
    void setActiveRulerMarker(const Marker& marker) { mActiveRulerMarker = marker; }
    [[nodiscard]] uic_ToolTip* trackToolTip() const { return mTrackToolTip.get(); }
    [[nodiscard]] mw_MeasurementUnit::Unit measurementUnit() const { return mUnit; }
    void setMeasurementUnit(mw_MeasurementUnit::Unit unit);

    // The window's commands; the argument is a map holding the marker under "marker".
    void addRulerGuide(const QVariant& info);
    void removeRulerGuide(const QVariant& info);
    void trackRulerGuide(const QVariant& info);
    // A marker that is null or already a guide is reported and ignored.
    bool addGuideForRulerMarker(const Marker& marker);
    // A marker that is null or not a guide is reported and ignored.
    bool removeGuideForRulerMarker(const Marker& marker);
    [[nodiscard]] static QVariant infoForMarker(const Marker& marker);
    [[nodiscard]] static Marker markerFromInfo(const QVariant& info);

    [[nodiscard]] const std::vector<TrackingArea>& trackingAreas() const { return mTrackingAreas; }
    void resetTrackingAreas();
    [[nodiscard]] const TrackingArea* trackingAreaAtLocation(const QPointF& location) const;
    [[nodiscard]] static QCursor cursorForRulerMarker(const pf::RulerMarker* marker);
    // Where the guide lies across the parent view: x of a vertical line, y of a horizontal one.
    [[nodiscard]] double guidePositionInParent(const pf::RulerMarker& marker) const;

    // The pointer moved over the parent view: the guide under it becomes active and sets the cursor.
    // Answers whether there is one.
    bool hoverAt(const QPointF& location);
    // A press on a guide tracks it and answers true; elsewhere false (the press is for the tools below).
    bool mousePressedAt(const QPointF& location);

    // The drag of the active marker. False (reported) without one, its ruler or the ruler's client.
    bool beginTrackingSession();
    // Moves the guide to the location of the parent view, rounded by the ruler's client.
    void dragTo(const QPointF& location);
    // The button went up there: a guide outside the parent view is removed. Ends the session.
    void complete(const QPointF& location);
    // Ends the session; the guide stays where it is.
    void cancel();
    // Runs the drag from the mouse until the button goes up or Escape.
    void trackActiveRulerMarker();

    // The tip's text for the active marker: its distance from the page's corner in the unit.
    [[nodiscard]] QString toolTipText() const;

    void draw(QPainter& painter, const QRectF& exposed) override;

private:
    void rulerMarkerDidMove();
    void endTrackingSession();
    void updateTrackToolTip(const QPointF& location);
    [[nodiscard]] QPointF clientPoint(const QPointF& location) const;

    std::vector<TrackingArea> mTrackingAreas;
    std::vector<Marker> mRulerMarkers;
    std::unique_ptr<uic_ToolTip> mTrackToolTip;
    bool mGuidesVisible = true;
    bool mIsTracking = false;
    Marker mActiveRulerMarker;
    QTransform mClientToParent;
    mw_MeasurementUnit::Unit mUnit = mw_MeasurementUnit::kInches;
    QPointF mLastLocation;
};
