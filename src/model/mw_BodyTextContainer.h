#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class mat_SemiAnnulus;

// The area a body text is laid out in, in points. A plain rectangle, or the lines of an arc: a
// trapezoid whose line length changes by deltaWidthOverDeltaHeight per point of depth (positive:
// lines grow as they go down, as on a counter-clockwise arc from its inner circle outward; negative:
// they shrink, as on a clockwise arc from its outer circle inward). Line fragment padding is 0.
class mw_BodyTextContainer
{
public:
    enum SweepDirection
    {
        kLineSweepLeft = 0,
        kLineSweepRight = 1,
        kLineSweepDown = 2,
        kLineSweepUp = 3,
    };
    enum MovementDirection
    {
        kLineDoesntMove = 0,
        kLineMovesLeft = 1,
        kLineMovesRight = 2,
        kLineMovesDown = 3,
        kLineMovesUp = 4,
    };

    static constexpr double kDefaultSide = 72;

    mw_BodyTextContainer() : mw_BodyTextContainer(QSizeF(kDefaultSide, kDefaultSide)) {}
    explicit mw_BodyTextContainer(QSizeF size) : mSize(size) {}

    [[nodiscard]] QSizeF containerSize() const { return mSize; }
    // A plain rectangle.
    void setContainerSize(QSizeF size);
    void setContainerSize(QSizeF size, double deltaWidthOverDeltaHeight);
    [[nodiscard]] double deltaWidthOverDeltaHeight() const { return mDWDH; }
    [[nodiscard]] bool isSimpleRectangularTextContainer() const;
    [[nodiscard]] static constexpr double lineFragmentPadding() { return 0; }

    // The rectangle a line proposed at a depth may take: the proposed rectangle within the
    // container, as long as the line's length at three quarters of its depth, made integral. Lines
    // only sweep rightward and move down; anything else, or a line below the container, gets the
    // zero rectangle. The remaining rectangle is always the zero rectangle.
    [[nodiscard]] QRectF lineFragmentRectForProposedRect(const QRectF& proposed, int sweepDirection,
                                                         int movementDirection, QRectF* remaining) const;
    [[nodiscard]] bool containsPoint(QPointF point) const;

    // The text area of a ring segment: its outer arc length by its thickness.
    [[nodiscard]] static QSizeF sizeFromSemiAnnulus(const mat_SemiAnnulus& annulus);

private:
    // The line length at the top of the container.
    [[nodiscard]] double baseWidth() const;

    QSizeF mSize;
    double mDWDH = 0;
};
