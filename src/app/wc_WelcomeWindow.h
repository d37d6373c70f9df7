#pragma once

#include <QDialog>

// The Welcome window: closes on Ctrl+W; Escape does not dismiss it (a button may take the key).
class wc_WelcomeWindow : public QDialog
{
    Q_OBJECT

public:
    explicit wc_WelcomeWindow(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
