#pragma once

#include <functional>

#include <QFrame>
#include <QPixmap>
#include <QPointer>

class QPropertyAnimation;
class QToolButton;
class mw_PhotoFrameEditor;

// The floating controls of the photo-frame editor: buttons that move the photo by steps, scale it,
// rotate it coarsely and finely, and replace it. A frameless overlay of fixed size inside the document
// window, standing below the edited site, above it when there is no room below, or on the bottom edge
// of the page's view when neither fits. It zooms out of a small square next to the site when shown and
// shrinks back into one when it goes; while it zooms it draws a snapshot of itself stretched over its
// frame, the real controls hidden. Coordinates are those of the document window (y downward).
class mw_PhotoFrameEditorWindowCtrl : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kWidth = 468;
    static constexpr int kHeight = 96;
    static constexpr int kSmallSize = 20;
    static constexpr int kAnimationMs = 1000;

    // `window`: the document window the controls float in.
    mw_PhotoFrameEditorWindowCtrl(mw_PhotoFrameEditor* editor, QWidget* window);
    ~mw_PhotoFrameEditorWindowCtrl() override;

    [[nodiscard]] mw_PhotoFrameEditor* editor() const { return mEditor; }
    [[nodiscard]] bool isAnimating() const;
    [[nodiscard]] bool replacingPhoto() const { return mReplacingPhoto; }

    // Where the controls stand for a site's rectangle: the pivot is the middle of their top edge
    // (below the site) or of their bottom edge (above it, `up`).
    struct Pivot
    {
        QPointF point;
        bool up = false;
    };
    [[nodiscard]] static Pivot windowPivotForRect(const QRectF& site, const QRectF& visible);
    [[nodiscard]] static QRectF orderInFrameAtPoint(const QPointF& pivot, bool up);
    [[nodiscard]] static QRectF orderOutFrameAtPoint(const QPointF& pivot, bool up);

    // The part of the window the controls keep to (the page's view, so never the toolbar or the
    // rulers); the whole window when not set.
    void setVisibleArea(QWidget* area) { mVisibleArea = area; }
    // Shows the controls next to the site's rectangle (window coordinates), zooming when `animated`.
    void orderInWindowForRect(const QRectF& site, bool animated);
    // Hides them, shrinking when `animated`; `done` runs once they are hidden.
    void orderOutWindowAnimated(bool animated, std::function<void()> done = {});
    // Follows the site: the full frame there when shown, the small one when hidden.
    void updateWindowForRect(const QRectF& site);
    [[nodiscard]] Pivot pivot() const { return mPivot; }

    // The buttons' actions.
    void onMoveUp();
    void onMoveDown();
    void onMoveLeft();
    void onMoveRight();
    void onScaleLarger();
    void onScaleSmaller();
    void onRotateCW();
    void onRotateCCW();
    void onFineRotateCW();
    void onFineRotateCCW();
    void onReplacePhoto();

    // Seen by tests and the screenshot.
    [[nodiscard]] QToolButton* button(const QString& name) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    [[nodiscard]] QRectF visibleFrame() const;
    void beginAnimationDrawing();
    void endAnimationDrawing();
    void animate(const QRectF& from, const QRectF& to, std::function<void()> done);

    QPointer<mw_PhotoFrameEditor> mEditor;
    QPointer<QWidget> mVisibleArea;
    Pivot mPivot;
    bool mReplacingPhoto = false;
    QPointer<QPropertyAnimation> mAnimation;
    QPixmap mAnimatingImage;
};
