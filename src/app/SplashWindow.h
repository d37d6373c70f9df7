#pragma once

#include <QWidget>

class QPixmap;

// The picture shown from the start of the launch until it has finished: a frameless, shadowed window
// centred on the screen that never takes the focus. It steps aside for good when a modal window opens
// (a file given on the command line that cannot be read), which would otherwise sit behind it. One at
// a time, held by the class.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(const QPixmap& image);

    // Shows the shared splash window; a null image or a splash already shown is reported and ignored.
    static void beginSplashWithImage(const QPixmap& image);
    // Closes the shared splash window; reported when there is none.
    static void endSplash();
    static SplashWindow* shared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
