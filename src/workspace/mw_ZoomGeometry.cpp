/*
 * Computes what a zooming scroll view shows, with plain functions that keep no state. The bounds
 * are the visible rectangle in document units and the frame is the view's own size; a scale is
 * document units per frame unit, so it is 100 / zoom and shrinks as the zoom grows.
 * boundsForZoom() resizes the bounds and then centres them, while fittedZoom() goes the other way,
 * from the sizes to a zoom. The rest limits scrolling, shares out the status bar and maps the zoom
 * slider.
 */
#include "workspace/mw_ZoomGeometry.h"

#include <algorithm>

namespace mw_ZoomGeometry {

double clampZoom(double zoom)
{
    return std::max(std::min(zoom, kMaxZoom), kMinZoom);
}

// Keeps the middle in place: bounds from 0 to 600 with a frame of 600 and scale 0.5 become 300
// wide, starting at 150.
QRectF boundsForScale(const QRectF& bounds, const QSizeF& frame, double scale)
{
    const double width = scale * frame.width();
    const double height = scale * frame.height();
    return {bounds.x() + (bounds.width() - width) / 2, bounds.y() + (bounds.height() - height) / 2, width,
            height};
}

QRectF centreDocument(const QRectF& bounds, const std::optional<QSizeF>& document, bool zoomToFit)
{
    if (!document)
        return bounds;
    QRectF r = bounds;
    // When fitting, an old scroll offset must not survive on an axis where the document fills the
    // view.
    if (zoomToFit)
        r.moveTopLeft({0, 0});
    // A view of 600 over a document of 400 starts at -100, leaving 100 free on both sides.
    if (r.width() > document->width())
        r.moveLeft((document->width() - r.width()) / 2);
    if (r.height() > document->height())
        r.moveTop((document->height() - r.height()) / 2);
    return r;
}

QRectF boundsForZoom(const QRectF& bounds, const QSizeF& frame, const std::optional<QSizeF>& document,
                     bool zoomToFit, double zoom)
{
    return centreDocument(boundsForScale(bounds, frame, 100.0 / zoom), document, zoomToFit);
}

double scaleToFit(const std::optional<QSizeF>& document, const QSizeF& frame)
{
    // An empty frame would divide by zero; it shows nothing, so any scale serves.
    if (!document || frame.width() <= 0 || frame.height() <= 0)
        return 1.0;
    // The larger ratio wins so that both sides fit: 1200 by 500 in a frame of 600 by 500 gives 2,
    // which fittedZoom() turns into 50 percent.
    const double scale = std::max(document->width() / frame.width(), document->height() / frame.height());
    return std::clamp(scale, kMinFitScale, kMaxFitScale);
}

double fittedZoom(const std::optional<QSizeF>& document, const QSizeF& frame)
{
    return clampZoom(100.0 / scaleToFit(document, frame));
}

QRectF scrollableRect(const QRectF& documentFrame, const QRectF& bounds, bool zoomToFit)
{
    if (zoomToFit)
        return bounds;
    return {documentFrame.topLeft(), QSizeF(std::max(documentFrame.width(), bounds.width()),
                                            std::max(documentFrame.height(), bounds.height()))};
}

namespace {

double constrainAxis(double proposed, double document, double visible)
{
    // Comes first because std::clamp must not get an upper limit below the lower one. Here the
    // proposal is ignored and the document stays centred; otherwise a proposal of 700 for a
    // document of 1000 with 600 visible becomes 400.
    if (visible > document)
        return (document - visible) / 2;
    return std::clamp(proposed, 0.0, document - visible);
}

} // namespace

QPointF constrainScrollPoint(const QPointF& proposed, const QSizeF& document, const QSizeF& bounds)
{
    return {constrainAxis(proposed.x(), document.width(), bounds.width()),
            constrainAxis(proposed.y(), document.height(), bounds.height())};
}

double statusBarWidth(double scrollerRowWidth, double dividerThickness)
{
    // 530 is the sum of the panes' greatest widths in statusPaneWidths(), 200, 100 and 230, and
    // two dividers stand between them.
    return std::min(2 * dividerThickness + 530, scrollerRowWidth - 100);
}

// Filled from the left, so the last pane gives way first: a width of 250 with dividers of 1 gives
// 200, 49 and 0.
std::array<double, 3> statusPaneWidths(double statusBarWidth, double dividerThickness)
{
    const double first = std::min(statusBarWidth, 200.0);
    const double second = std::min(std::max(0.0, statusBarWidth - first - dividerThickness), 100.0);
    const double third =
        std::min(std::max(0.0, statusBarWidth - first - second - 2 * dividerThickness), 230.0);
    return {first, second, third};
}

// Two straight pieces meet at 100 percent in the middle: 5 to 100 takes the lower half, 100 to
// 1600 the upper, so 850 lies at 75.
double zoomToSlider(double zoom)
{
    if (zoom < 100)
        return (zoom - 5) * 50 / 95;
    if (zoom == 100)
        return 50;
    return 50 + (zoom - 100) * 50 / 1500;
}

// The inverse of zoomToSlider(), but cut to whole percent: position 25 stands for 52.5 and gives
// 52.
int sliderToZoom(double position)
{
    if (position < 50)
        return static_cast<int>(position * 95 / 50 + 5);
    if (position == 50)
        return 100;
    return static_cast<int>((position - 50) * 1500 / 50 + 100);
}

} // namespace mw_ZoomGeometry
