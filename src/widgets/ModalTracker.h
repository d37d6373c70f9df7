#pragma once

#include <functional>

#include <QEventLoop>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace pf {

// Follows a mouse drag that started in a widget until the button goes up or Escape is pressed, taking
// the mouse and keyboard events of the whole application meanwhile (other input is swallowed). The
// callers' drag logic stays a plain state machine; this class only feeds it.
class ModalTracker : public QObject
{
    Q_OBJECT

public:
    struct Handlers
    {
        // Positions are in the view's coordinates.
        std::function<void(const QPointF& position, Qt::KeyboardModifiers modifiers)> moved;
        // Shift, Ctrl or Alt went down or up while the mouse stood still.
        std::function<void(Qt::KeyboardModifiers modifiers)> modifiersChanged;
        // Any other key; answer true to end the tracking as cancelled.
        std::function<bool(const QKeyEvent& event)> key;
    };

    enum class Result
    {
        Completed,
        Cancelled
    };

    explicit ModalTracker(QWidget* view);

    // Runs a local event loop until the drag ends. A view that goes away meanwhile cancels the tracking.
    Result run(Handlers handlers);
    [[nodiscard]] bool isTracking() const { return mLoop.isRunning(); }
    void stop(Result result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> mView;
    Handlers mHandlers;
    QEventLoop mLoop;
    Result mResult = Result::Cancelled;
};

} // namespace pf
