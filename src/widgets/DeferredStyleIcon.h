#pragma once

#include <QIconEngine>
#include <QPointer>
#include <QStyle>

namespace pf {

// A style's standard icon made when it is first drawn or measured. The menu bar and each tool bar make
// their extension buttons' icons when they are built, and the style loads those from image files, which
// probes every image format plugin: on the way to a new window's first paint, for a button shown only
// once the bar overflows.
class DeferredStyleIcon : public QIconEngine
{
public:
    DeferredStyleIcon(const QStyle* style, QStyle::StandardPixmap which);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool isNull() override { return false; }

private:
    const QIcon& icon();

    QPointer<const QStyle> mStyle;
    QStyle::StandardPixmap mWhich;
    QIcon mIcon;
    bool mMade = false;
};

} // namespace pf
