/*
 * Draws a thumbnail card from a few stored values that the setters and event handlers change and
 * paintEvent() only reads. A new image or size goes through layoutImageLayer(), which computes
 * mImageFrame, the rectangle that plate, frames and glow all share. mSelected holds the real
 * selection and mSelectedShown whether its frame is drawn, so entering the card can hide the frame
 * and leaving can bring it back. While the mouse is over the card the pulse animation runs, and
 * each new value asks for a repaint.
 */
#include "editors/ui_NavCollectionItemView.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "editors/ui_NavCollectionItem.h"
#include "foundation/CReportError.h"

namespace {

const QColor kPlateBorder = QColor::fromRgbF(0.5, 0.5, 0.5, 1.0);
const QColor kSelectedColour = QColor::fromRgbF(0.2, 0.2, 1.0, 1.0);
const QColor kRolloverColour = QColor::fromRgbF(1.0, 0.2, 0.2, 1.0);
constexpr int kGlowRadius = 6;

// A border drawn inside the rectangle, as a layer draws its border.
void strokeInside(QPainter& painter, const QRectF& rect, const QColor& colour, double width, double radius)
{
    // A pen is centred on its path, so the path moves in by half the width: a width of 3 and a
    // radius of 5 give an inset of 1.5 and a radius of 3.5.
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    const double half = width / 2;
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half),
                            std::max(0.0, radius - half));
}

} // namespace

ui_NavCollectionItemView::ui_NavCollectionItemView(QWidget* parent) : QWidget(parent)
{
    auto* pulse = new QVariantAnimation(this);
    // Up and back down, eased at both ends, until the mouse leaves.
    pulse->setStartValue(0.0);
    // One loop lasts 1600 ms: the value reaches 1 after 800 ms and is back at 0 at the end, so the
    // endless loop has no jump.
    pulse->setKeyValueAt(0.5, 1.0);
    pulse->setEndValue(0.0);
    pulse->setDuration(2 * kPulseMs);
    pulse->setLoopCount(-1);
    setPulseAnimation(pulse);
    QFont font = this->font();
    font.setPixelSize(kTitlePixelSize);
    setFont(font);
}

ui_NavCollectionItemView::~ui_NavCollectionItemView() = default;

ui_NavCollectionItem* ui_NavCollectionItemView::delegate() const
{
    // Defined here because reading the QPointer as an item needs the full class, which the header
    // only declares.
    return mDelegate;
}

void ui_NavCollectionItemView::setDelegate(ui_NavCollectionItem* delegate)
{
    mDelegate = delegate;
}

std::unique_ptr<ui_NavCollectionItemView> ui_NavCollectionItemView::copy(QWidget* parent) const
{
    // The copy has its own pulse animation from the constructor; only the delegate is shared, and
    // the item's own card pointer does not change.
    auto view = std::make_unique<ui_NavCollectionItemView>(parent);
    view->setGeometry(geometry());
    view->setDelegate(mDelegate);
    view->setSelected(mSelected);
    return view;
}

void ui_NavCollectionItemView::setPulseAnimation(QVariantAnimation* animation)
{
    // Without this check, setting the current animation again would delete it and then keep using
    // it.
    if (mPulseAnimation == animation)
        return;
    delete mPulseAnimation;
    mPulseAnimation = animation;
    if (!animation)
        return;
    animation->setParent(this);
    connect(animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // An animation set while the mouse is already over the card has missed enterEvent(), so it
    // starts here.
    if (mRolloverShown)
        animation->start();
}

bool ui_NavCollectionItemView::isPulsing() const
{
    return mPulseAnimation && mPulseAnimation->state() == QAbstractAnimation::Running;
}

double ui_NavCollectionItemView::pulseIntensity() const
{
    if (!isPulsing())
        return 0;
    // Eases the animation's value once more: 0.25 becomes 0.125 and 0.5 stays 0.5, so the glow
    // lingers near its weakest and strongest points.
    static const QEasingCurve easing(QEasingCurve::InOutQuad);
    return easing.valueForProgress(mPulseAnimation->currentValue().toDouble());
}

void ui_NavCollectionItemView::setImage(const QImage& image)
{
    mImage = image;
    layoutImageLayer();
}

void ui_NavCollectionItemView::setTitle(const QString& title)
{
    mTitle = title;
    update();
}

void ui_NavCollectionItemView::setSelected(bool selected)
{
    mSelected = selected;
    // Selecting a card under the mouse shows no blue frame yet; leaveEvent() turns it on from
    // mSelected.
    mSelectedShown = selected && !mRolloverShown;
    update();
}

QRectF ui_NavCollectionItemView::imageBoxForBounds(const QRectF& bounds)
{
    // For bounds of 200 by 150 the box is 174 by 114, at x = 13 and y = 18 - 6 = 12.
    const double width = bounds.width() * 0.9 - 6;
    const double height = bounds.height() * 0.8 - 6;
    return {bounds.x() + (bounds.width() - width) * 0.5, bounds.y() + (bounds.height() - height) * 0.5 - 6,
            width, height};
}

QRectF ui_NavCollectionItemView::imageFrameForBounds(const QRectF& bounds, const QSizeF& imageSize)
{
    const QRectF box = imageBoxForBounds(bounds);
    // The scale below divides by both sizes, so an empty image has to be caught first.
    if (imageSize.width() <= 0 || imageSize.height() <= 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return box;
    }
    // The smaller ratio makes the whole image fit. An image of 400 by 200 in a box of 174 by 114
    // gets 0.435, becomes 174 by 87 and sits 13.5 below the top of the box.
    const double scale = std::min(box.width() / imageSize.width(), box.height() / imageSize.height());
    const double width = imageSize.width() * scale;
    const double height = imageSize.height() * scale;
    return {box.x() + (box.width() - width) * 0.5, box.y() + (box.height() - height) * 0.5, width, height};
}

void ui_NavCollectionItemView::layoutImageLayer()
{
    // A null image has no size, and imageFrameForBounds() would report that as an error on every
    // resize.
    if (mImage.isNull())
        return;
    // Sizes are in device-independent units, so an image with a higher pixel ratio keeps its
    // proportions; the fitting scales it to the box either way.
    mImageFrame = imageFrameForBounds(QRectF(rect()), mImage.deviceIndependentSize());
    update();
}

void ui_NavCollectionItemView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutImageLayer();
}

void ui_NavCollectionItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The corner radius follows the card's height: 20 for a card 160 high. The clip cuts
    // everything painted below, the glow and the title included.
    const double cardRadius = height() * 0.125;
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cardRadius, cardRadius);
    painter.setClipPath(card);

    // The frame is empty until a first image has been laid out; until then the card paints only
    // its title.
    if (!mImageFrame.isEmpty()) {
        if (mRolloverShown) {
            // The glow spreads outside the red frame, stronger at the top of each pulse.
            const double intensity = 0.35 + 0.65 * pulseIntensity();
            // Runs from the outermost ring inwards, each ring 2 wide and 1 apart so that
            // neighbours overlap. At full intensity the alpha rises from about 0.03 at i = 6 to
            // about 0.19 at i = 1, which makes the soft edge.
            for (int i = kGlowRadius; i >= 1; --i) {
                QColor glow = kRolloverColour;
                glow.setAlphaF(static_cast<float>(intensity * 0.22 * (1.0 - double(i) / (kGlowRadius + 1))));
                strokeInside(painter, mImageFrame.adjusted(-i, -i, i, i), glow, 2.0, kPlateRadius + i);
            }
        }
        // The plate clip is only for the image. It is intersected with the card clip, and
        // restore() brings the card clip back before the frames are drawn.
        painter.save();
        QPainterPath plate;
        plate.addRoundedRect(mImageFrame, kPlateRadius, kPlateRadius);
        painter.setClipPath(plate, Qt::IntersectClip);
        painter.fillRect(mImageFrame, Qt::white);
        if (!mImage.isNull())
            painter.drawImage(mImageFrame, mImage, QRectF(mImage.rect()));
        painter.restore();
        strokeInside(painter, mImageFrame, kPlateBorder, kFrameWidth, kPlateRadius);
        // The frames share one rectangle and width, so a coloured frame covers the grey border
        // completely instead of standing beside it.
        if (mSelectedShown)
            strokeInside(painter, mImageFrame, kSelectedColour, kFrameWidth, kPlateRadius);
        if (mRolloverShown)
            strokeInside(painter, mImageFrame, kRolloverColour, kFrameWidth, kPlateRadius);
    }

    if (!mTitle.isEmpty()) {
        painter.setPen(Qt::black);
        const QRectF titleArea(0, 0, width(), height() - kTitleBottom);
        // Elided to 8 less than the width, which leaves about 4 free on each side of a long
        // centred title.
        const QString text = painter.fontMetrics().elidedText(mTitle, Qt::ElideRight, width() - 8);
        painter.drawText(titleArea, Qt::AlignHCenter | Qt::AlignBottom, text);
    }
}

void ui_NavCollectionItemView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Only the shown flag is cleared; mSelected keeps the selection for leaveEvent().
    mSelectedShown = false;
    mRolloverShown = true;
    if (mPulseAnimation)
        mPulseAnimation->start();
    update();
}

void ui_NavCollectionItemView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    mRolloverShown = false;
    mSelectedShown = mSelected;
    // Once stopped, pulseIntensity() gives 0 and valueChanged no longer asks for repaints.
    if (mPulseAnimation)
        mPulseAnimation->stop();
    update();
}

void ui_NavCollectionItemView::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler leaves the event ignored, so the press can still travel on to the
    // parent widget after the delegate has been told.
    QWidget::mousePressEvent(event);
    if (mDelegate)
        mDelegate->mouseDownOnView(*this, event);
}
