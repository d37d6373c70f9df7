#pragma once

#include <array>
#include <optional>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The arithmetic of the zooming scroll area, kept apart from the widgets so it can be checked by number.
// "Bounds" is the visible rectangle in document points; at zoom z its size is the viewport size x 100 / z.
namespace mw_ZoomGeometry {

inline constexpr double kMinZoom = 1.0;
inline constexpr double kMaxZoom = 1600.0;
inline constexpr double kMinFitScale = 0.01;
inline constexpr double kMaxFitScale = 16.0;

// The zoom percentages offered in the zoom box, smallest first.
inline constexpr std::array<int, 12> kZoomPresets = {5, 10, 25, 50, 75, 100, 125, 150, 200, 400, 800, 1600};

[[nodiscard]] double clampZoom(double zoom);

// The bounds of the same frame at another scale (points per pixel), keeping the centre of the visible
// area where it was.
[[nodiscard]] QRectF boundsForScale(const QRectF& bounds, const QSizeF& frame, double scale);

// Moves the bounds so that a document smaller than them on an axis sits centred on that axis (a negative
// origin); with zoom to fit the origin starts from (0, 0). The size never changes. Without a document the
// bounds are returned as they are.
[[nodiscard]] QRectF centreDocument(const QRectF& bounds, const std::optional<QSizeF>& document,
                                    bool zoomToFit);

// The bounds after applying a zoom (already clamped) to a frame showing the given bounds.
[[nodiscard]] QRectF boundsForZoom(const QRectF& bounds, const QSizeF& frame,
                                   const std::optional<QSizeF>& document, bool zoomToFit, double zoom);

// Points per pixel at which the whole document fits the frame, held within [0.01, 16]; 1 without a
// document or with an empty frame.
[[nodiscard]] double scaleToFit(const std::optional<QSizeF>& document, const QSizeF& frame);

// The zoom that fits the document, clamped like any zoom.
[[nodiscard]] double fittedZoom(const std::optional<QSizeF>& document, const QSizeF& frame);

// The rectangle the scroll bars range over: with zoom to fit the bounds themselves, otherwise the
// document grown to at least the bounds' size.
[[nodiscard]] QRectF scrollableRect(const QRectF& documentFrame, const QRectF& bounds, bool zoomToFit);

// A proposed bounds origin kept inside the document; an axis on which the document is smaller than the
// bounds stays centred.
[[nodiscard]] QPointF constrainScrollPoint(const QPointF& proposed, const QSizeF& document,
                                           const QSizeF& bounds);

// Width of the status bar at the left of the horizontal scroll bar's row.
[[nodiscard]] double statusBarWidth(double scrollerRowWidth, double dividerThickness);

// Widths of the three status panes (at most 200, 100 and 230) in a status bar of the given width.
[[nodiscard]] std::array<double, 3> statusPaneWidths(double statusBarWidth, double dividerThickness);

// The zoom slider runs 0..100 with 100 % in the middle: 5..100 % on the left half, 100..1600 % on the
// right half.
[[nodiscard]] double zoomToSlider(double zoom);
[[nodiscard]] int sliderToZoom(double position);

} // namespace mw_ZoomGeometry
