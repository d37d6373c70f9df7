#pragma once

#include <QObject>

class QWidget;

namespace pf {

// Moves a window that is about to show partly off its screen back onto it (shrunk when larger than
// the screen), title bar included: a restored frame saved on a bigger screen, or a dialog centred
// over a window near the edge. Installed once on the application, it watches every top-level window.
class OnScreenKeeper : public QObject
{
public:
    explicit OnScreenKeeper(QObject* parent = nullptr);

    // The window's frame within its screen's available area.
    static void keepOnScreen(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace pf
