/*
 * Runs a timed transition between two images and renders its current state on request.
 * startAnimation() freezes the images, rectangle and style into mTransFilter; each tick of the
 * animation stores the time there and emits display(), upon which a receiver can fetch the picture
 * from currentImage(). That method picks a helper by style: most styles build a region that shows
 * the target over the source, while the others blend, flash or compare a mask pixel by pixel.
 * Images and rectangle have to be set before the start, since later changes do not reach the
 * running filter.
 */
#include "editors/ui_TransAnimation.h"

#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "foundation/CReportError.h"

namespace {

using Filter = ui_TransAnimation::Filter;

// The target where the region says so, the source elsewhere.
QImage revealed(const Filter& f, const QPainterPath& region)
{
    // The conversion gives a premultiplied copy to paint on; the filter's source stays as it is
    // for the next frame.
    QImage out = f.source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(region);
    painter.drawImage(0, 0, f.target);
    return out;
}

QImage dissolved(const Filter& f, double t)
{
    QImage out = f.source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    // The target is laid over the full source with opacity t, so at 0.25 an opaque target counts
    // for a quarter.
    painter.setOpacity(t);
    painter.drawImage(0, 0, f.target);
    return out;
}

QImage disintegrated(const Filter& f, double t)
{
    QImage out = f.source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage target = f.target.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The mask is stretched to the extent, and kept at 1 by 1 or more so that scaling does not
    // give a null image.
    const QImage mask = f.mask.scaled(f.extent.size().toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
    // Mask pixels count from the extent's corner and image pixels from the image's own, hence the
    // shift by origin below.
    const QPoint origin = f.extent.topLeft().toPoint();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Rows past the target's end repeat its last row, while columns past its width keep the
        // source. Both images share one format, so pixels can be copied as raw values.
        const auto* from =
            reinterpret_cast<const QRgb*>(target.constScanLine(std::min(y, target.height() - 1)));
        for (int x = 0; x < out.width() && x < target.width(); ++x) {
            const QPoint m(x - origin.x(), y - origin.y());
            // Grey 102 is a level of 0.4, so that pixel turns to the target once t passes 0.4.
            // Pixels outside the mask count as 1.0 and keep the source until the end.
            const double level = mask.valid(m) ? qGray(mask.pixel(m)) / 255.0 : 1.0;
            if (level < t || t >= 1)
                line[x] = from[x];
        }
    }
    return out;
}

QImage flashed(const Filter& f, double t)
{
    // The dissolve is squeezed into the time from 0.3 to 0.7, around the brightest moment of the
    // flash.
    QImage out = dissolved(f, std::clamp((t - 0.3) / 0.4, 0.0, 1.0));
    QPainter painter(&out);
    // Rises from 0 to 1 at t = 0.5 and falls back to 0, so the flash leaves no trace at either
    // end; at t = 0.25 it is 0.5.
    const double strength = 1 - std::abs(2 * t - 1);
    QRadialGradient flash(f.center, std::max(f.extent.width(), f.extent.height()) * (0.2 + t));
    flash.setColorAt(0, QColor(255, 255, 255, int(255 * strength)));
    flash.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(out.rect(), flash);
    return out;
}

// Takes the image by value and strokes the edge with a pen whose brush is the shine image, half
// transparent, to give the moving edge some relief.
QImage shaded(QImage out, const QPainterPath& edge, double width)
{
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen pen(QBrush(ui_TransAnimation::shadingImage()), width);
    painter.setOpacity(0.5);
    painter.strokePath(edge, pen);
    return out;
}

} // namespace

ui_TransAnimation::ui_TransAnimation(int durationMs, const QEasingCurve& curve, QObject* parent)
    : QVariantAnimation(parent)
{
    setDuration(durationMs);
    setEasingCurve(curve);
    setStartValue(0.0);
    setEndValue(1.0);
}

void ui_TransAnimation::startAnimation()
{
    // The filter comes first because start() already delivers a value, which updateCurrentValue()
    // stores in it.
    initTransitionFilter();
    start();
}

void ui_TransAnimation::initTransitionFilter()
{
    // Dropping the old filter first means that a missing image leaves none at all: the animation
    // still runs, but currentImage() gives a null image.
    mTransFilter.reset();
    if (mSourceImage.isNull() || mTargetImage.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    Filter f;
    // A style number outside CopyMachine to Swipe falls back to Ripple.
    f.style = mTransStyle >= CopyMachine && mTransStyle <= Swipe ? Style(mTransStyle) : Ripple;
    f.source = mSourceImage;
    f.target = mTargetImage;
    f.extent = mTargetRect;
    f.center =
        QPointF(mTargetRect.x() + 0.5 * mTargetRect.width(), mTargetRect.y() + 0.5 * mTargetRect.height());
    if (f.style == PageCurl)
        f.angle = -0.7853982;
    if (f.style == DisintegrateWithMask) {
        const QImage& mask = maskImage();
        const double sx = mTargetRect.width() / mask.width();
        const double sy = mTargetRect.height() / mask.height();
        f.maskScale = sy;
        // A rectangle of 800 by 300 over the mask of 400 by 300 gives sx = 2, sy = 1 and a ratio
        // of 2; a height of 0 would divide by zero and gets 1.
        f.maskAspectRatio = sy != 0 ? sx / sy : 1;
        f.mask = mask;
    }
    mTransFilter = std::move(f);
}

void ui_TransAnimation::updateCurrentValue(const QVariant& value)
{
    if (mTransFilter)
        mTransFilter->time = value.toDouble();
    emit display();
}

QImage ui_TransAnimation::currentImage() const
{
    if (!mTransFilter)
        return {};
    const Filter& f = *mTransFilter;
    // Some easing curves overshoot 0 or 1, so the time is limited before it is used as an opacity
    // or a length.
    const double t = std::clamp(f.time, 0.0, 1.0);
    const QRectF area = f.extent.isEmpty() ? QRectF(f.source.rect()) : f.extent;
    // Every transition ends on the whole target.
    if (t >= 1)
        return dissolved(f, 1);
    switch (f.style) {
    case Dissolve:
        return dissolved(f, t);
    case DisintegrateWithMask:
        return disintegrated(f, t);
    case Flash:
        return flashed(f, t);
    case Swipe: {
        QPainterPath region;
        // The target grows from the left edge: at t = 0.25 an area 400 wide shows its first 100.
        region.addRect(QRectF(area.left(), area.top(), area.width() * t, area.height()));
        return revealed(f, region);
    }
    case CopyMachine: {
        QPainterPath region;
        region.addRect(QRectF(area.left(), area.top(), area.width() * t, area.height()));
        QImage out = revealed(f, region);
        QPainter painter(&out);
        const double x = area.left() + area.width() * t;
        // A band of light 24 wide, brightest at its middle, rides on the boundary between target
        // and source; at t = 0 it is fully transparent.
        QLinearGradient bar(x - 12, 0, x + 12, 0);
        bar.setColorAt(0, QColor(255, 255, 255, 0));
        bar.setColorAt(0.5, QColor(220, 240, 255, t > 0 && t < 1 ? 220 : 0));
        bar.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(QRectF(x - 12, area.top(), 24, area.height()), bar);
        return out;
    }
    case Mod: {
        // Rings about the centre, each opening with time.
        QPainterPath region;
        const double period = 24;
        // The diagonal is at least the distance from a centre inside the area to any of its
        // corners, so the rings reach everywhere.
        const double reach = std::hypot(area.width(), area.height());
        for (double r = 0; r < reach; r += period) {
            QPainterPath ring;
            // Each ring starts at a fixed radius r and widens outwards: at t = 0.5 the second
            // covers 24 to 36. Near t = 1 each one meets the next and the gaps close.
            ring.addEllipse(f.center, r + period * t, r + period * t);
            QPainterPath inner;
            inner.addEllipse(f.center, r, r);
            region += ring - inner;
        }
        return revealed(f, region);
    }
    case PageCurl: {
        // The fold runs at the angle across the rectangle, from its top-right corner on.
        const double reach = area.width() + area.height();
        const QPointF corner = area.topRight();
        // The region is a triangle with two legs of length d along the top and right edges. In an
        // area of 300 by 200 the reach is 500, just what the slanted side needs to pass the
        // bottom-left corner at t = 1.
        const double d = reach * t;
        QPainterPath region;
        region.moveTo(corner);
        region.lineTo(corner - QPointF(d, 0));
        region.lineTo(corner + QPointF(0, d));
        region.closeSubpath();
        QPainterPath fold;
        fold.moveTo(corner - QPointF(d, 0));
        fold.lineTo(corner + QPointF(0, d));
        return shaded(revealed(f, region), fold, 10);
    }
    case Ripple:
        // Ripple is drawn after the switch, so a style without a case of its own would end up
        // there as well.
        break;
    }
    // The ring grows from the centre until it passes the farthest corner.
    double farthest = 0;
    for (const QPointF corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        farthest = std::max(farthest, std::hypot(corner.x() - f.center.x(), corner.y() - f.center.y()));
    // With the centre in the middle of 300 by 400 the farthest corner is 250 away, so the radius
    // is 125 at t = 0.5.
    const double radius = farthest * t;
    QPainterPath region;
    region.addEllipse(f.center, radius, radius);
    return shaded(revealed(f, region), region, 8);
}

const QImage& ui_TransAnimation::shadingImage()
{
    // Built once on first use and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QImage shine = [] {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QRadialGradient gradient(QPointF(24, 24), 40);
        gradient.setColorAt(0, QColor(255, 255, 255, 230));
        gradient.setColorAt(0.6, QColor(200, 210, 230, 120));
        gradient.setColorAt(1, QColor(120, 130, 150, 0));
        painter.fillRect(image.rect(), gradient);
        return image;
    }();
    return shine;
}

const QImage& ui_TransAnimation::maskImage()
{
    // A grey field of soft blotches: lower levels give way first.
    static const QImage mask = [] {
        QImage image(400, 300, QImage::Format_Grayscale8);
        for (int y = 0; y < image.height(); ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                // The two waves add at most 0.25 each to 0.5, so the level stays between 0 and 1.
                // The sine and cosine inside shift the phases and bend what would be straight
                // bands into blotches.
                const double v = 0.5 + 0.25 * std::sin(x * 0.09 + std::sin(y * 0.05) * 3) +
                                 0.25 * std::cos(y * 0.11 + std::cos(x * 0.04) * 2);
                line[x] = uchar(std::clamp(v, 0.0, 1.0) * 255);
            }
        }
        return image;
    }();
    return mask;
}
