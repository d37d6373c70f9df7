#pragma once

#include <QLabel>

// The resize grip of a centre-resizable window: an image that leaves its mouse presses to the window,
// which starts the resize.
class ui_CRBWImageView : public QLabel
{
    Q_OBJECT

public:
    explicit ui_CRBWImageView(QWidget* parent = nullptr);
    ~ui_CRBWImageView() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
