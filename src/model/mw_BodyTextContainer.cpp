/*
 * Computes line rectangles and hit tests for a text area that is a plain rectangle or a trapezoid.
 * The stored slope selects the shape: a rectangle only clips a proposed line, while a trapezoid
 * also derives its length from its depth.
 */
#include "model/mw_BodyTextContainer.h"

#include <cmath>
#include <limits>

#include "foundation/mat_SemiAnnulus.h"

namespace {

// The smallest rectangle of whole points around r, as the text system makes line fragments.
QRectF integral(const QRectF& r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return {};
    const double left = std::floor(r.left());
    const double top = std::floor(r.top());
    // Edges round outward: a span from 10.4 to 30.2 becomes 10 to 31.
    return QRectF(left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top);
}

} // namespace

void mw_BodyTextContainer::setContainerSize(QSizeF size)
{
    setContainerSize(size, 0);
}

void mw_BodyTextContainer::setContainerSize(QSizeF size, double deltaWidthOverDeltaHeight)
{
    mDWDH = deltaWidthOverDeltaHeight;
    mSize = size;
}

bool mw_BodyTextContainer::isSimpleRectangularTextContainer() const
{
    return std::abs(mDWDH) < std::numeric_limits<double>::epsilon();
}

double mw_BodyTextContainer::baseWidth() const
{
    // The stored width is the longest line. At 200 by 50, slope 2 starts at 100 and grows to 200;
    // slope -2 starts at 200.
    return mDWDH >= 0 ? mSize.width() - mSize.height() * std::abs(mDWDH) : mSize.width();
}

QRectF mw_BodyTextContainer::lineFragmentRectForProposedRect(const QRectF& proposed, int sweepDirection,
                                                             int movementDirection, QRectF* remaining) const
{
    // Cleared first so that every return path leaves it set.
    if (remaining)
        *remaining = QRectF();
    const QRectF bounds(QPointF(0, 0), mSize);
    if (isSimpleRectangularTextContainer()) {
        const QRectF r = proposed.intersected(bounds);
        return r.isEmpty() ? QRectF() : r;
    }
    if (sweepDirection != kLineSweepRight || movementDirection != kLineMovesDown)
        return {};
    const QRectF r = proposed.intersected(bounds);
    if (r.isEmpty())
        return {};
    // The weights give the depth y + 0.75 * height: with a top width of 100 and slope 2, a line at
    // 10 of height 20 is measured at 25 and gets 150.
    const double width = baseWidth() + mDWDH * (0.25 * r.y() + 0.75 * (r.y() + r.height()));
    return integral(QRectF(r.x(), r.y(), width, r.height()));
}

bool mw_BodyTextContainer::containsPoint(QPointF point) const
{
    if (isSimpleRectangularTextContainer())
        return QRectF(QPointF(0, 0), mSize).contains(point);
    return point.x() >= 0 && point.y() >= 0 && point.y() < mSize.height() &&
           point.x() < baseWidth() + mDWDH * point.y();
}

QSizeF mw_BodyTextContainer::sizeFromSemiAnnulus(const mat_SemiAnnulus& annulus)
{
    // Thickness 20, inner radius 80 and an angle of 2 radians give 200 by 20.
    return QSizeF((annulus.Thickness() + annulus.InnerRadius()) * annulus.AngleRange(), annulus.Thickness());
}
