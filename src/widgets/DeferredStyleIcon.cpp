#include "widgets/DeferredStyleIcon.h"

#include <QPainter>

namespace pf {

DeferredStyleIcon::DeferredStyleIcon(const QStyle* style, QStyle::StandardPixmap which)
    : mStyle(style), mWhich(which)
{}

const QIcon& DeferredStyleIcon::icon()
{
    if (!mMade) {
        mMade = true;
        if (mStyle)
            mIcon = mStyle->standardIcon(mWhich);
    }
    return mIcon;
}

void DeferredStyleIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap DeferredStyleIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

QPixmap DeferredStyleIcon::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return icon().pixmap(size, scale, mode, state);
}

QSize DeferredStyleIcon::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QList<QSize> DeferredStyleIcon::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

QString DeferredStyleIcon::key() const
{
    return QStringLiteral("pf::DeferredStyleIcon");
}

QIconEngine* DeferredStyleIcon::clone() const
{
    return new DeferredStyleIcon(*this);
}

} // namespace pf
