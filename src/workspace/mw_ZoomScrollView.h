#pragma once

#include <functional>
#include <optional>

#include <QAbstractScrollArea>
#include <QRectF>
#include <QTransform>

class QComboBox;
class QLabel;
class QSlider;

// A scroll area that zooms (1..1600 %) the document it shows, keeps a document smaller than the view
// centred, can fit the whole document, and carries a status bar (zoom box, zoom slider, status text) at
// the left of the horizontal scroll bar. The document is painted, not a child widget: the painter given
// to the paint callback maps document points to the viewport.
class mw_ZoomScrollView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    using DocumentPainter = std::function<void(QPainter& painter, const QRectF& exposed)>;

    explicit mw_ZoomScrollView(QWidget* parent = nullptr);

    // The document's size in points; none: nothing to show.
    void setDocumentSize(const std::optional<QSizeF>& size);
    [[nodiscard]] std::optional<QSizeF> documentSize() const { return mDocumentSize; }
    void setDocumentPainter(DocumentPainter painter);

    [[nodiscard]] double zoom() const { return mZoom; }
    void setZoom(double zoom);
    [[nodiscard]] bool zoomToFit() const { return mZoomToFit; }
    void setZoomToFit(bool fit);

    // The visible part of the document, in points.
    [[nodiscard]] QRectF visibleBounds() const { return mBounds; }
    [[nodiscard]] QTransform documentToViewport() const;

    [[nodiscard]] QString statusPlacementDescription() const;
    void setStatusPlacementDescription(const QString& text);

    [[nodiscard]] QComboBox* zoomBox() const { return mZoomBox; }
    [[nodiscard]] QSlider* zoomSlider() const { return mZoomSlider; }

signals:
    void zoomChanged(double zoom);
    void zoomToFitChanged(bool fit);
    // Scrolling or zooming moved the document in the viewport.
    void viewTransformChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void buildStatusBar();
    void applyZoom(double zoom);
    void updateBounds();
    void setBounds(const QRectF& bounds);
    void syncScrollBars();
    void syncControls();
    void layoutStatusBar();
    void onZoomBoxActivated();
    void onZoomSliderMoved(int position);
    [[nodiscard]] QSizeF frameSize() const;

    std::optional<QSizeF> mDocumentSize;
    DocumentPainter mDocumentPainter;
    double mZoom = 100;
    bool mZoomToFit = false;
    QRectF mBounds;
    bool mSyncing = false;

    QWidget* mStatusBar = nullptr;
    QComboBox* mZoomBox = nullptr;
    QSlider* mZoomSlider = nullptr;
    QLabel* mStatusField = nullptr;
};
