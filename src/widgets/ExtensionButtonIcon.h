#pragma once

#include <QIconEngine>

namespace pf {

// The chevrons of a bar's extension button, drawn. The style's own are image files, and reading the first
// image file probes every image format plugin: on the way to a new window's first paint when a tool bar
// overflows.
class ExtensionButtonIcon : public QIconEngine
{
public:
    // Which way the chevrons point: where the bar's hidden items would continue.
    enum class Direction { Right, Left, Down };

    explicit ExtensionButtonIcon(Direction direction) : mDirection(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool isNull() override { return false; }

private:
    Direction mDirection;
};

} // namespace pf
