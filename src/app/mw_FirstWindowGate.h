#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <QObject>
#include <QTimer>

// Holds work a launch can put off until the first window other than the splash window is on screen, then
// runs it from the event loop `settle` after that window is exposed: its first paint, the thumbnails queued
// behind it and the person's first clicks come first. Work waits at most `latest` (counted from the first
// work handed over), so a launch whose window never reports being exposed still runs it.
// Main thread only; watches the application's events until the first window shows.
class mw_FirstWindowGate : public QObject
{
public:
    explicit mw_FirstWindowGate(std::chrono::milliseconds latest,
                                std::chrono::milliseconds settle = std::chrono::milliseconds(0),
                                QObject* parent = nullptr);
    ~mw_FirstWindowGate() override;
    mw_FirstWindowGate(const mw_FirstWindowGate&) = delete;
    mw_FirstWindowGate& operator=(const mw_FirstWindowGate&) = delete;

    // Runs `work` once the first window showed; from the event loop at once when it showed already.
    void whenShown(std::function<void()> work);
    [[nodiscard]] bool isOpen() const { return mOpen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();
    void runWaiting();

    bool mOpen = false;
    std::vector<std::function<void()>> mWaiting;
    QTimer mLatest;
    std::chrono::milliseconds mSettle;
};
