#pragma once

#include <QPoint>
#include <QRect>

#include "editors/ui_BorderlessWindow.h"

// A dark, translucent, rounded heads-up window, moved by dragging its background, with an optional
// resize grip at the bottom-right corner and an optional close button at the top-left. Dragging the grip
// resizes the window symmetrically about its centre (the grip follows the mouse), within its minimum
// and maximum size.
//
// Moving a top-level window from the program is not possible on every display server; where it is not,
// the window grows from its fixed corner instead of its centre.
class ui_CenterResizableBorderlessWindow : public ui_BorderlessWindow
{
    Q_OBJECT

public:
    // Style bits of the window.
    enum StyleMask
    {
        kClosableWindowMask = 2,
        kResizableWindowMask = 8
    };
    // Tags (the "uiTag" property) of the chrome's elements.
    static constexpr int kResizeGripTag = -2;
    static constexpr int kCloseButtonTag = -1;
    static constexpr char kCRBWResizeGrabImageName[] = "CRBWindowResizeGrabImage";
    static constexpr char kCRBWCloseButtonImageName[] = "CRBWindowCloseButtonImage";

    // Closable and resizable.
    explicit ui_CenterResizableBorderlessWindow(QWidget* parent = nullptr);
    ui_CenterResizableBorderlessWindow(int styleMask, QWidget* parent);
    ~ui_CenterResizableBorderlessWindow() override;

    // The frame after dragging the grip from `grab` to `now` (global coordinates) when the drag began
    // on `start`: grown by the horizontal distance on the left and the right and by the vertical
    // distance at the top and the bottom (dragging right or down enlarges), each side's growth clamped
    // so that the size stays within [minimum, maximum].
    [[nodiscard]] static QRect centeredResizeFrame(const QRect& start, const QPointF& grab,
                                                   const QPointF& now, const QSize& minimum,
                                                   const QSize& maximum);

    // Dresses the view with the grip and the close button as the style asks.
    void setContentView(QWidget* view) override;

    [[nodiscard]] bool canBecomeKeyWindow() const override { return true; }
    [[nodiscard]] bool canBecomeMainWindow() const override { return false; }

    // The resize, driven by the mouse (global coordinates).
    void beginResizeWithEvent(const QPointF& globalPosition);
    void resizeWithEvent(const QPointF& globalPosition);
    void endResizeWithEvent();

    // Closes when the delegate (or, without an answer from it, the window) agrees.
    void performClose();
    [[nodiscard]] virtual bool windowShouldClose() { return true; }

    [[nodiscard]] bool isSizable() const { return mIsSizable; }
    [[nodiscard]] bool isClosable() const { return mIsClosable; }
    [[nodiscard]] bool isResizeActive() const { return mIsResizingActive; }
    void setResizeActive(bool active);
    [[nodiscard]] QRect resizeFrame() const { return mResizeFrame; }
    void setResizeFrame(const QRect& frame) { mResizeFrame = frame; }
    [[nodiscard]] QPointF resizeGrabLocation() const { return mResizeGrabLocation; }
    void setResizeGrabLocation(const QPointF& location) { mResizeGrabLocation = location; }

    // False (reported) without a view or the element's image; the window works without it.
    bool addResizeUIElementToView(QWidget* view);
    bool addCloseUIElementToView(QWidget* view);

    // The element's tag, 0 for an untagged widget.
    [[nodiscard]] static int tagOf(const QWidget* widget);

signals:
    void willStartLiveResize();
    void didEndLiveResize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    [[nodiscard]] bool platformCanBecomeKeyWindow() const override { return true; }

private:
    void initFlagsWithStyleMask(int styleMask);
    void initDefaults();
    void initContentView();
    void placeResizeGrip();

    QPointF mResizeGrabLocation;
    QRect mResizeFrame;
    bool mIsClosable = false;
    bool mIsSizable = false;
    bool mIsResizingActive = false;
};
