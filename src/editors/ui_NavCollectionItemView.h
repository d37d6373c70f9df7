#pragma once

#include <memory>

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

class ui_NavCollectionItem;

// One card of a grid of thumbnails: the thumbnail fitted on a white rounded plate with a grey border,
// the title below it, a blue frame when selected and, while the mouse is over the card, a red frame
// that pulses with a glow (the blue frame hides meanwhile). A press tells the item (its delegate).
// Main thread only.
class ui_NavCollectionItemView : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kPlateRadius = 5.0;
    static constexpr double kFrameWidth = 3.0;
    static constexpr int kPulseMs = 800;
    static constexpr int kTitlePixelSize = 12;
    // The title's bottom edge above the card's.
    static constexpr int kTitleBottom = 10;

    explicit ui_NavCollectionItemView(QWidget* parent = nullptr);
    ~ui_NavCollectionItemView() override;

    // A new view with the same frame, delegate and selection; no image and no title.
    [[nodiscard]] std::unique_ptr<ui_NavCollectionItemView> copy(QWidget* parent = nullptr) const;

    [[nodiscard]] QImage image() const { return mImage; }
    void setImage(const QImage& image);
    [[nodiscard]] QString title() const { return mTitle; }
    void setTitle(const QString& title);
    [[nodiscard]] bool selected() const { return mSelected; }
    void setSelected(bool selected);
    [[nodiscard]] ui_NavCollectionItem* delegate() const;
    void setDelegate(ui_NavCollectionItem* delegate);
    // Runs while the mouse is over the card, from 0 to 1 and back (the glow's strength); the view
    // takes it. None: the red frame does not pulse.
    [[nodiscard]] QVariantAnimation* pulseAnimation() const { return mPulseAnimation; }
    void setPulseAnimation(QVariantAnimation* animation);

    // What shows: the frame of the thumbnail and of both frames, and which frame.
    [[nodiscard]] QRectF imageFrame() const { return mImageFrame; }
    [[nodiscard]] bool isRolloverShown() const { return mRolloverShown; }
    [[nodiscard]] bool isSelectedFrameShown() const { return mSelectedShown; }
    [[nodiscard]] bool isPulsing() const;

    // The box the thumbnail is fitted into: 90 % of the width and 80 % of the height, less 6 each,
    // centred and raised by 6 to leave room for the title.
    [[nodiscard]] static QRectF imageBoxForBounds(const QRectF& bounds);
    // The image aspect-fitted and centred in the box; an image without width or height is reported
    // and fills the box.
    [[nodiscard]] static QRectF imageFrameForBounds(const QRectF& bounds, const QSizeF& imageSize);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layoutImageLayer();
    [[nodiscard]] double pulseIntensity() const;

    QImage mImage;
    QString mTitle;
    bool mSelected = false;
    bool mSelectedShown = false;
    bool mRolloverShown = false;
    QRectF mImageFrame;
    QPointer<ui_NavCollectionItem> mDelegate;
    QPointer<QVariantAnimation> mPulseAnimation;
};
