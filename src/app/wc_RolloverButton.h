#pragma once

#include <QPixmap>
#include <QPushButton>

// A button of the Welcome window. With an image it draws only its pictures (the rollover picture while
// the pointer is over it, the pressed picture while it is held down, else the image pushed in) with the
// title over them; without one it is an ordinary push button.
class wc_RolloverButton : public QPushButton
{
    Q_OBJECT

public:
    explicit wc_RolloverButton(QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    QPixmap image() const { return mImage; }
    void setRolloverImage(const QPixmap& image) { mRolloverImage = image; }
    QPixmap rolloverImage() const { return mRolloverImage; }
    void setPressedImage(const QPixmap& image) { mPressedImage = image; }
    QPixmap pressedImage() const { return mPressedImage; }

    bool isRolledOver() const { return mRolledOver; }
    // The picture the button shows now (null without an image).
    QPixmap shownImage() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap mImage;
    QPixmap mRolloverImage;
    QPixmap mPressedImage;
    bool mRolledOver = false;
};
