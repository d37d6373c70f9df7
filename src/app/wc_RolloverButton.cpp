#include "app/wc_RolloverButton.h"

#include <QEnterEvent>
#include <QPainter>

wc_RolloverButton::wc_RolloverButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
}

void wc_RolloverButton::setImage(const QPixmap& image)
{
    mImage = image;
    setFlat(!image.isNull());
    update();
}

QPixmap wc_RolloverButton::shownImage() const
{
    if (mImage.isNull())
        return {};
    if (isDown() && !mPressedImage.isNull())
        return mPressedImage;
    if (mRolledOver && !mRolloverImage.isNull())
        return mRolloverImage;
    return mImage;
}

void wc_RolloverButton::enterEvent(QEnterEvent* event)
{
    mRolledOver = true;
    if (!mRolloverImage.isNull())
        update();
    QPushButton::enterEvent(event);
}

void wc_RolloverButton::leaveEvent(QEvent* event)
{
    mRolledOver = false;
    if (!mRolloverImage.isNull())
        update();
    QPushButton::leaveEvent(event);
}

void wc_RolloverButton::paintEvent(QPaintEvent* event)
{
    if (mImage.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without a pressed picture the button highlights by pushing in.
    const QPoint pushed = isDown() && mPressedImage.isNull() ? QPoint(1, 1) : QPoint();
    painter.translate(pushed);
    painter.drawPixmap(rect(), shownImage());
    if (!text().isEmpty()) {
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
    if (!isEnabled()) {
        painter.resetTransform();
        painter.fillRect(rect(), QColor(255, 255, 255, 110));
    }
}
