#pragma once

#include <functional>

#include <QImage>
#include <QPointF>
#include <QWidget>

// The JPEG dialog's preview: the rendered panel on a white rounded box, fitted into the view (at
// first, so the whole panel shows) or at actual size, where a drag moves the image about. A double
// click switches between the two.
class ui_JPEGPreviewView : public QWidget
{
    Q_OBJECT

public:
    explicit ui_JPEGPreviewView(QWidget* parent = nullptr);

    // The question whether to show the image at all (the dialog's "show preview").
    void setShouldShowPreview(std::function<bool()> shouldShow) { mShouldShow = std::move(shouldShow); }

    // The bounds inset by 5 % of their smaller side.
    [[nodiscard]] QRectF getBoundBox() const;
    [[nodiscard]] const QImage& previewImage() const { return mImage; }
    // A new image shows centred behind the box.
    void setPreviewImage(const QImage& image);
    [[nodiscard]] bool isFitted() const { return mFit; }
    void setFitted(bool fit);
    // The image point at the box's corner in actual-size display.
    [[nodiscard]] QPointF originPoint() const { return mOrigin; }
    // Taken only while the image covers the box and the point leaves it covered; answers whether.
    bool setOriginPoint(const QPointF& point);
    // Where and how large the image is drawn in fitted display.
    [[nodiscard]] QRectF fittedImageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::function<bool()> mShouldShow;
    QImage mImage;
    bool mFit = true;
    QPointF mOrigin;
    QPointF mLastDrag;
};
