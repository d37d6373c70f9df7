#include "workspace/mw_ZoomScrollView.h"

#include <cmath>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>

#include "workspace/mw_ZoomGeometry.h"

namespace zg = mw_ZoomGeometry;

namespace {

constexpr int kDividerThickness = 1;

QString zoomText(double zoom)
{
    return QStringLiteral("%1 %").arg(int(zoom));
}

} // namespace

mw_ZoomScrollView::mw_ZoomScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The status bar lives in the horizontal scroll bar's row, which Qt hides with the scroll bar.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view paints all of its viewport: nothing is drawn beneath it first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    buildStatusBar();
    mBounds = QRectF(QPointF(0, 0), frameSize());
    syncControls();
}

void mw_ZoomScrollView::buildStatusBar()
{
    // The bar's controls take its smaller font as they are made. The zoom box gets its editor the same
    // way: a combo box told of a change of font, or made editable, builds its pop-up list at once, which
    // cost a third of a new window's views.
    mStatusBar = new QWidget;
    QFont small = mStatusBar->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    mStatusBar->setFont(small);
    auto* layout = new QHBoxLayout(mStatusBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kDividerThickness);

    mZoomBox = new QComboBox(mStatusBar);
    auto* editor = new QLineEdit(mZoomBox);
    editor->setPalette(mZoomBox->palette());
    mZoomBox->setLineEdit(editor);
    mZoomBox->setInsertPolicy(QComboBox::NoInsert);
    for (int preset : zg::kZoomPresets)
        mZoomBox->addItem(zoomText(preset), preset);
    connect(mZoomBox, &QComboBox::activated, this, [this] { onZoomBoxActivated(); });
    // A typed zoom that is none of the items: the box, inserting nothing, reports only those.
    connect(editor, &QLineEdit::returnPressed, this, [this] { onZoomBoxActivated(); });

    mZoomSlider = new QSlider(Qt::Horizontal, mStatusBar);
    mZoomSlider->setRange(0, 100);
    mZoomSlider->setTracking(true);
    connect(mZoomSlider, &QSlider::valueChanged, this, &mw_ZoomScrollView::onZoomSliderMoved);

    mStatusField = new QLabel(mStatusBar);

    layout->addWidget(mZoomBox);
    layout->addWidget(mZoomSlider);
    layout->addWidget(mStatusField);
    addScrollBarWidget(mStatusBar, Qt::AlignLeft);
}

void mw_ZoomScrollView::setDocumentSize(const std::optional<QSizeF>& size)
{
    mDocumentSize = size;
    updateBounds();
}

void mw_ZoomScrollView::setDocumentPainter(DocumentPainter painter)
{
    mDocumentPainter = std::move(painter);
    viewport()->update();
}

void mw_ZoomScrollView::setZoom(double zoom)
{
    const double clamped = zg::clampZoom(zoom);
    if (clamped == mZoom)
        return;
    applyZoom(clamped);
    emit zoomChanged(mZoom);
}

void mw_ZoomScrollView::setZoomToFit(bool fit)
{
    if (fit == mZoomToFit)
        return;
    mZoomToFit = fit;
    updateBounds();
    emit zoomToFitChanged(fit);
}

QTransform mw_ZoomScrollView::documentToViewport() const
{
    const double scale = mZoom / 100;
    return QTransform::fromScale(scale, scale).translate(-mBounds.x(), -mBounds.y());
}

QString mw_ZoomScrollView::statusPlacementDescription() const
{
    return mStatusField->text();
}

void mw_ZoomScrollView::setStatusPlacementDescription(const QString& text)
{
    mStatusField->setText(text);
    mStatusField->setToolTip(text);
}

QSizeF mw_ZoomScrollView::frameSize() const
{
    return QSizeF(viewport()->size());
}

void mw_ZoomScrollView::applyZoom(double zoom)
{
    mZoom = zg::clampZoom(zoom);
    setBounds(zg::boundsForZoom(mBounds, frameSize(), mDocumentSize, mZoomToFit, mZoom));
    syncControls();
}

void mw_ZoomScrollView::updateBounds()
{
    if (mZoomToFit) {
        const double fitted = zg::fittedZoom(mDocumentSize, frameSize());
        const bool changed = fitted != mZoom;
        // The fitted view starts from the document's corner; boundsForZoom centres what is left over.
        mBounds = QRectF(QPointF(0, 0), frameSize() * (100.0 / mZoom));
        applyZoom(fitted);
        if (changed)
            emit zoomChanged(mZoom);
        return;
    }
    // A new frame size keeps the scale: the bounds grow or shrink with the frame.
    const QRectF resized(mBounds.topLeft(), frameSize() * (100.0 / mZoom));
    setBounds(zg::centreDocument(resized, mDocumentSize, false));
}

void mw_ZoomScrollView::setBounds(const QRectF& bounds)
{
    mBounds = bounds;
    if (mDocumentSize)
        mBounds.moveTopLeft(zg::constrainScrollPoint(bounds.topLeft(), *mDocumentSize, bounds.size()));
    syncScrollBars();
    viewport()->update();
    emit viewTransformChanged();
}

void mw_ZoomScrollView::syncScrollBars()
{
    // Until the view is first laid out its frame has no real size: ranges set now would show the
    // vertical bar at the first layout, and Qt hides it again only after the window's first paint,
    // which then draws the page a second time at another size.
    if (testAttribute(Qt::WA_PendingResizeEvent))
        return;
    const double scale = mZoom / 100;
    const QSizeF document = mDocumentSize.value_or(QSizeF());
    const auto sync = [&](QScrollBar* bar, double documentLength, double visibleLength, double origin) {
        const double range = std::max(0.0, documentLength - visibleLength) * scale;
        bar->setRange(0, int(std::lround(range)));
        bar->setPageStep(int(std::lround(visibleLength * scale)));
        bar->setSingleStep(16);
        bar->setValue(range > 0 ? int(std::lround(origin * scale)) : 0);
    };
    mSyncing = true;
    sync(horizontalScrollBar(), document.width(), mBounds.width(), mBounds.x());
    sync(verticalScrollBar(), document.height(), mBounds.height(), mBounds.y());
    // The row stays for the status bar; the bar itself shows only when there is something to scroll.
    const bool scrolls = horizontalScrollBar()->maximum() > 0;
    if (horizontalScrollBar()->isVisibleTo(this) != scrolls) {
        horizontalScrollBar()->setVisible(scrolls);
        layoutStatusBar();
    }
    mSyncing = false;
}

void mw_ZoomScrollView::syncControls()
{
    mSyncing = true;
    mZoomBox->setCurrentIndex(mZoomBox->findData(int(mZoom)));
    mZoomBox->setEditText(zoomText(mZoom));
    mZoomSlider->setValue(int(std::lround(zg::zoomToSlider(mZoom))));
    mSyncing = false;
}

void mw_ZoomScrollView::onZoomBoxActivated()
{
    if (mSyncing)
        return;
    // Typed text: the leading number counts ("250", "250 %", "250%").
    QString text = mZoomBox->currentText();
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const double typed = text.trimmed().toDouble(&ok);
    if (!ok) {
        syncControls();
        return;
    }
    setZoomToFit(false);
    setZoom(typed);
    syncControls();
}

void mw_ZoomScrollView::onZoomSliderMoved(int position)
{
    if (mSyncing)
        return;
    setZoomToFit(false);
    setZoom(zg::sliderToZoom(position));
}

void mw_ZoomScrollView::scrollContentsBy(int, int)
{
    if (mSyncing || !mDocumentSize)
        return;
    const double scale = mZoom / 100;
    QPointF origin = mBounds.topLeft();
    if (horizontalScrollBar()->maximum() > 0)
        origin.setX(horizontalScrollBar()->value() / scale);
    if (verticalScrollBar()->maximum() > 0)
        origin.setY(verticalScrollBar()->value() / scale);
    mBounds.moveTopLeft(zg::constrainScrollPoint(origin, *mDocumentSize, mBounds.size()));
    viewport()->update();
    emit viewTransformChanged();
}

void mw_ZoomScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutStatusBar();
    updateBounds();
}

void mw_ZoomScrollView::layoutStatusBar()
{
    // The row holds the scroll bar and the status bar.
    const QWidget* row = mStatusBar->parentWidget();
    const double rowWidth = row ? row->width() : horizontalScrollBar()->width() + mStatusBar->width();
    const double width = zg::statusBarWidth(rowWidth, kDividerThickness);
    auto panes = zg::statusPaneWidths(std::max(0.0, width), kDividerThickness);
    double barWidth = std::max(0.0, width);
    // Without a scroll bar the status text has the rest of the row.
    if (!horizontalScrollBar()->isVisibleTo(this) && rowWidth > barWidth) {
        panes[2] = std::max(panes[2], rowWidth - panes[0] - panes[1] - 2 * kDividerThickness);
        barWidth = rowWidth;
    }
    mZoomBox->setFixedWidth(int(panes[0]));
    mZoomSlider->setFixedWidth(int(panes[1]));
    mStatusField->setFixedWidth(int(panes[2]));
    mStatusBar->setFixedWidth(int(barWidth));
}

void mw_ZoomScrollView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Ctrl+wheel steps through the presets.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    double next = mZoom;
    if (steps > 0) {
        for (int preset : zg::kZoomPresets) {
            if (preset > mZoom) {
                next = preset;
                break;
            }
        }
    } else {
        for (auto it = zg::kZoomPresets.rbegin(); it != zg::kZoomPresets.rend(); ++it) {
            if (*it < mZoom) {
                next = *it;
                break;
            }
        }
    }
    setZoomToFit(false);
    setZoom(next);
    event->accept();
}

void mw_ZoomScrollView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // What the document draws over: its shadow takes its tones from it.
    painter.setBackground(palette().brush(QPalette::Dark));
    painter.fillRect(viewport()->rect(), painter.background());
    if (!mDocumentPainter || !mDocumentSize)
        return;
    painter.setTransform(documentToViewport());
    mDocumentPainter(painter, mBounds.intersected(QRectF(QPointF(0, 0), *mDocumentSize)));
}
