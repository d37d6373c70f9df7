#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

class QPainter;

// A transparent view that paints a frame of nine images over its whole rectangle: four corners at their
// own size, four edges stretched between them and a centre fill stretched over the rest. The edit
// panels use it as their background.
//
// Order of the images: top-left corner, top edge, top-right corner, right edge, bottom-right corner,
// bottom edge, bottom-left corner, left edge, centre fill. With fewer than nine the view draws nothing.
class ui_NinePartTexturedView : public QWidget
{
    Q_OBJECT

public:
    enum Element
    {
        kTopLeft,
        kTopEdge,
        kTopRight,
        kRightEdge,
        kBottomRight,
        kBottomEdge,
        kBottomLeft,
        kLeftEdge,
        kCenterFill,
        kElementCount
    };

    explicit ui_NinePartTexturedView(QWidget* parent = nullptr);
    ~ui_NinePartTexturedView() override;

    [[nodiscard]] QList<QPixmap> uiElements() const;
    void setUiElements(const QList<QPixmap>& elements);

    [[nodiscard]] bool isOpaque() const { return false; }

    // Paints the nine images over the rectangle; nothing with fewer than nine.
    static void drawNinePartImage(QPainter& painter, const QRectF& rect, const QList<QPixmap>& elements);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPixmap> mUIElements;
};
