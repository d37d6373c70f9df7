#include "widgets/RulerWidget.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "widgets/RulerMarker.h"

namespace pf {

namespace {

constexpr double kMinTickSpacing = 5.0; // pixels between the finest ticks drawn
constexpr double kMinLabelSpacing = 40.0;

} // namespace

RulerWidget::RulerWidget(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), mOrientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    const int thickness = int(std::ceil(ruleThickness()));
    if (orientation == Qt::Horizontal)
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
}

void RulerWidget::setMeasurementUnits(const QString& units)
{
    if (units == mUnits)
        return;
    mUnits = units;
    update();
}

void RulerWidget::setReservedThicknessForMarkers(double thickness)
{
    mReservedMarkers = std::max(0.0, thickness);
    const int size = int(std::ceil(ruleThickness()));
    if (mOrientation == Qt::Horizontal)
        setFixedHeight(size);
    else
        setFixedWidth(size);
    update();
}

void RulerWidget::setMapping(double originPixel, double pixelsPerPoint)
{
    if (originPixel == mOrigin && pixelsPerPoint == mScale)
        return;
    mOrigin = originPixel;
    mScale = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
    update();
}

void RulerWidget::setOriginOffset(double offset)
{
    if (offset == mOriginOffset)
        return;
    mOriginOffset = offset;
    update();
}

double RulerWidget::rulerPixelFromLocation(double location) const
{
    return mOrigin + (location - mOriginOffset) * mScale;
}

double RulerWidget::locationFromRulerPixel(double pixel) const
{
    return mOriginOffset + (pixel - mOrigin) / mScale;
}

bool RulerWidget::addMarker(const std::shared_ptr<RulerMarker>& marker)
{
    if (!marker || marker->mRuler)
        return false;
    marker->mRuler = this;
    mMarkers.push_back(marker);
    update();
    return true;
}

bool RulerWidget::removeMarker(const RulerMarker* marker)
{
    const auto found = std::find_if(mMarkers.begin(), mMarkers.end(),
                                    [marker](const auto& held) { return held.get() == marker; });
    if (found == mMarkers.end())
        return false;
    (*found)->mRuler = nullptr;
    mMarkers.erase(found);
    update();
    return true;
}

void RulerWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mClient) {
        QWidget::mousePressEvent(event);
        return;
    }
    const double pixel = mOrientation == Qt::Horizontal ? event->position().x() : event->position().y();
    mClient->handleMouseDown(*this, locationFromRulerPixel(pixel), *event);
}

double RulerWidget::pointsPerUnit() const
{
    return mUnits == QLatin1String("Centimeters") ? 72.0 / 2.54 : 72.0;
}

QSize RulerWidget::sizeHint() const
{
    const int thickness = int(std::ceil(ruleThickness()));
    return mOrientation == Qt::Horizontal ? QSize(200, thickness) : QSize(thickness, 200);
}

void RulerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const bool horizontal = mOrientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const int thickness = horizontal ? height() : width();
    painter.setPen(palette().color(QPalette::Mid));
    if (horizontal)
        painter.drawLine(0, thickness - 1, length, thickness - 1);
    else
        painter.drawLine(thickness - 1, 0, thickness - 1, length);

    // Subdivisions of one unit: halves down to eighths for inches, tenths for centimetres.
    const bool metric = mUnits == QLatin1String("Centimeters");
    const double unitPixels = pointsPerUnit() * mScale;
    int divisions = metric ? 10 : 8;
    while (divisions > 1 && unitPixels / divisions < kMinTickSpacing)
        divisions = metric ? (divisions == 10 ? 2 : 1) : divisions / 2;
    int labelEvery = 1;
    while (unitPixels * labelEvery < kMinLabelSpacing)
        labelEvery *= 2;
    const double step = unitPixels / divisions;
    const long first = long(std::floor(-mOrigin / step));
    const long last = long(std::ceil((length - mOrigin) / step));
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    for (long i = first; i <= last; ++i) {
        const double at = std::round(mOrigin + i * step) + 0.5;
        const bool whole = i % divisions == 0;
        const bool half = divisions % 2 == 0 && i % (divisions / 2) == 0;
        const double tick = whole ? kBaseThickness - 2 : (half ? 7 : 4);
        if (horizontal)
            painter.drawLine(QPointF(at, thickness - 1 - tick), QPointF(at, thickness - 1));
        else
            painter.drawLine(QPointF(thickness - 1 - tick, at), QPointF(thickness - 1, at));
        const long unit = i / divisions;
        if (whole && unit % labelEvery == 0) {
            const QString label = QString::number(unit);
            if (horizontal) {
                painter.drawText(QPointF(at + 2, thickness - kBaseThickness + 9), label);
            } else {
                painter.save();
                painter.translate(thickness - kBaseThickness + 9, at + 2);
                painter.rotate(90);
                painter.drawText(QPointF(0, 0), label);
                painter.restore();
            }
        }
    }

    // Markers sit in the room reserved for them, their image origin on their location.
    for (const std::shared_ptr<RulerMarker>& marker : mMarkers) {
        const double at = std::round(rulerPixelFromLocation(marker->markerLocation()));
        const QPointF origin = marker->imageOrigin();
        const QPointF topLeft = horizontal ? QPointF(at - origin.x(), 0) : QPointF(0, at - origin.y());
        painter.drawImage(topLeft, marker->image());
    }
}

} // namespace pf
