#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTimer>

#include "document/mw_Panel.h"
#include "platform/Responder.h"
#include "widgets/RulerWidget.h"

class QPainter;

// The page area of the document window, in points: the current panel centred on a working area with a
// margin on every side, drawn as a white page with a drop shadow. The panel's drawing is cached as an
// image at the zoom it was rendered for; the cache is renewed when the document changes and when the
// zoom has settled, so dragging and wheel-zooming never re-render the page per step. A page of many
// sites is drawn a part per turn of the event loop, so the window stays in use meanwhile and shows the
// page as it grows, with a progress bar once the drawing has taken a moment. Painted by the
// zoom scroll view, whose painter maps points to the viewport. It is the client of both rulers: a press
// in a ruler makes a guide there and sends "addRulerGuide:" and "trackRulerGuide:" up the responder chain.
class mw_WorkspaceView : public QObject, public pf::Responder, public pf::RulerWidget::Client
{
    Q_OBJECT

public:
    static constexpr double kPointsPerUnit = 72.0 / mw_Panel::kUnitsPerInch;
    // How long the zoom must stay before the page is rendered for it.
    static constexpr int kZoomSettleMs = 150;
    // A page of at least this many sites is drawn in parts: the first may take kFirstDrawingPartMs (a
    // page drawn within it shows at once), each one after it kDrawingPartMs.
    static constexpr std::size_t kPartedDrawingSites = 500;
    static constexpr int kFirstDrawingPartMs = 100;
    static constexpr int kDrawingPartMs = 40;
    // A page larger than this many pixels at the zoom caches only the visible part.
    static constexpr qint64 kWholePageCacheLimit = qint64(4096) * 4096;

    static constexpr char kHorizontalRulerMarkerImage[] = "HorizontalRulerMarker.png";
    static constexpr char kVertialRulerMarkerImage[] = "VerticalRulerMarker.png";

    explicit mw_WorkspaceView(QObject* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<mw_Panel>& panel() const { return mPanel; }
    void setPanel(const std::shared_ptr<mw_Panel>& panel);
    [[nodiscard]] double margin() const { return mMargin; }
    void setMargin(double margin);

    // The panel's size in points: its placement (1/256 inch) times 72/256; zero without a panel.
    [[nodiscard]] QSizeF panelViewSize() const;
    // The working area: the panel plus the margin on every side.
    [[nodiscard]] QSizeF minFrameSize() const;
    // Where the page lies in the working area, never at a negative origin.
    [[nodiscard]] QRectF panelViewFrame(const QSizeF& workspaceSize) const;
    [[nodiscard]] QRectF panelViewFrame() const { return panelViewFrame(minFrameSize()); }
    // Points of the working area to panel units and back.
    [[nodiscard]] QPointF panelPointFromWorkspace(const QPointF& point) const;
    [[nodiscard]] QRectF workspaceRectFromPanel(const QRectF& rect) const;

    // Paints the exposed part of the working area; `zoom` in percent, `pixelRatio` of the device.
    void paint(QPainter& painter, const QRectF& exposed, double zoom, double pixelRatio = 1.0);
    // Drops the cached page (the document changed).
    void invalidate();
    // The whole page as last rendered, while that rendering is current and complete; null otherwise.
    [[nodiscard]] QImage pageImage() const;
    // Whether the page's drawing has parts still to come.
    [[nodiscard]] bool isDrawing() const { return mCacheValid && mSitesDrawn < mSitesToDraw; }
    // Draws now what is left of the page's drawing.
    void finishDrawing();
    // How many times the page was rendered (the cache's misses).
    [[nodiscard]] int renderCount() const { return mRenderCount; }
    // Renders now what the settle timer would render.
    void settleZoom();

    // Guides lie on whole 1/256 points.
    [[nodiscard]] static double roundedMarkerLocation(double location);
    double willMoveMarker(pf::RulerWidget& ruler, pf::RulerMarker& marker, double location) override;
    void handleMouseDown(pf::RulerWidget& ruler, double location, QMouseEvent& event) override;
    // The marker's place along its ruler in the ruler's pixels; -1 without a marker or ruler.
    [[nodiscard]] static double rulerLocationOfMarker(const pf::RulerMarker* marker);

signals:
    // Something the view shows changed: the caller repaints.
    void needsDisplay();
    // The working area's size changed.
    void frameSizeChanged();
    // What the page holds changed (a site moved, restyled, added or removed, another page shown).
    void contentChanged();

private:
    void observePanel();
    void observeSites();
    void render(const QRectF& area, double scale);
    // Draws the next part of the page into the cache, for at most `milliseconds` (when positive).
    void drawPart(int milliseconds);
    void paintProgress(QPainter& painter, const QRectF& visible) const;
    void drawCache(QPainter& painter, double scale, double pixelRatio) const;

    std::shared_ptr<mw_Panel> mPanel;
    std::vector<QMetaObject::Connection> mPanelConnections;
    std::vector<QMetaObject::Connection> mSiteConnections;
    double mMargin = 9.0;

    QImage mCache;
    QRectF mCacheArea; // the working-area points the cache covers
    double mCacheScale = 0;
    bool mCacheValid = false;
    // The cached page shows placeholders of graphics still being drawn.
    bool mAwaitsDrawings = false;
    int mRenderCount = 0;
    std::size_t mSitesDrawn = 0;
    std::size_t mSitesToDraw = 0;
    QElapsedTimer mDrawingClock;
    QTimer mNextPart;
    QTimer mSettle;
    QRectF mLastExposed;
    double mLastScale = 0;
};
