#pragma once

#include <functional>

#include <QObject>

// Calls back, once the events at hand are done, whenever a window of the application hides or closes
// (pop-ups and tool tips aside). The application then checks whether it is left without a window:
// QGuiApplication::lastWindowClosed alone misses the last window that goes by hiding (the project
// chooser fading out, the clip-art browser ordered out) or that goes while such a window still shows.
class mw_HiddenWindowWatcher : public QObject
{
public:
    explicit mw_HiddenWindowWatcher(std::function<void()> windowHidden, QObject* parent = nullptr);
    ~mw_HiddenWindowWatcher() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> mWindowHidden;
    bool mPending = false;
};
