#include "export/ui_JPEGPreviewView.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ui_JPEGPreviewView::ui_JPEGPreviewView(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::OpenHandCursor);
    setMinimumSize(240, 180);
}

QRectF ui_JPEGPreviewView::getBoundBox() const
{
    const QRectF bounds = rect();
    const double margin = 0.05 * std::min(bounds.width(), bounds.height());
    return bounds.adjusted(margin, margin, -margin, -margin);
}

void ui_JPEGPreviewView::setPreviewImage(const QImage& image)
{
    if (image.cacheKey() == mImage.cacheKey())
        return;
    mImage = image;
    const QRectF box = getBoundBox();
    mOrigin = mImage.isNull() ? QPointF()
                              : QPointF(std::max(0.0, (mImage.width() - box.width()) / 2),
                                        std::max(0.0, (mImage.height() - box.height()) / 2));
    repaint();
}

void ui_JPEGPreviewView::setFitted(bool fit)
{
    mFit = fit;
    update();
}

bool ui_JPEGPreviewView::setOriginPoint(const QPointF& point)
{
    const QRectF box = getBoundBox();
    if (mImage.width() < box.width() || mImage.height() < box.height())
        return false;
    const double maxX = mImage.width() - box.width();
    const double maxY = mImage.height() - box.height();
    if (point.x() < 0 || point.y() < 0 || point.x() >= maxX || point.y() >= maxY)
        return false;
    mOrigin = point;
    update();
    return true;
}

QRectF ui_JPEGPreviewView::fittedImageRect() const
{
    const QRectF box = getBoundBox();
    if (mImage.isNull())
        return {};
    const double scale = std::min(box.width() / mImage.width(), box.height() / mImage.height());
    QRectF target(0, 0, mImage.width() * scale, mImage.height() * scale);
    target.moveCenter(box.center());
    return target;
}

void ui_JPEGPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(background, Qt::white);
    if (mImage.isNull() || !mShouldShow || !mShouldShow())
        return;

    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = getBoundBox();
    QRectF target;
    QRectF source;
    if (mFit) {
        target = fittedImageRect();
        source = mImage.rect();
    } else {
        source = QRectF(mOrigin, box.size()).intersected(mImage.rect());
        target = QRectF(box.topLeft(), source.size());
    }
    // A soft shadow below and to the right.
    for (int i = 5; i > 0; --i)
        painter.fillRect(target.translated(5, 5).adjusted(-i, -i, i, i), QColor(0, 0, 0, 10));
    painter.drawImage(target, mImage, source);
}

void ui_JPEGPreviewView::mouseDoubleClickEvent(QMouseEvent*)
{
    setFitted(!mFit);
}

void ui_JPEGPreviewView::mousePressEvent(QMouseEvent* event)
{
    mLastDrag = event->position();
}

void ui_JPEGPreviewView::mouseMoveEvent(QMouseEvent* event)
{
    if (mFit || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = event->position() - mLastDrag;
    mLastDrag = event->position();
    setOriginPoint(mOrigin - delta);
}
