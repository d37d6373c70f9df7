#pragma once

#include <functional>

#include <QObject>
#include <QPoint>
#include <QPointer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QWidget;

// Shows the small floating panel of an in-place editor in the document window: above the edited view,
// fading in when shown and out when hidden, after which the panel is closed. Main thread only.
class mw_EditPanelPresenter : public QObject
{
    Q_OBJECT

public:
    // `panel` (a child of the document window) is given an opacity effect; `close` takes it away once
    // it has faded out.
    mw_EditPanelPresenter(QWidget* panel, std::function<void()> close, QObject* parent);
    ~mw_EditPanelPresenter() override;

    // Centred over the view with its bottom edge on the view's top edge, kept inside the panel's
    // parent; the panel's own place without a view or a parent.
    [[nodiscard]] QPoint originAbove(const QWidget* view) const;

    // Shows and raises the panel, fading in or at full opacity at once.
    void show(bool animated);
    // Fades out and closes, or closes at once.
    void hide(bool animated);

private:
    void fade(double to);

    QPointer<QWidget> mPanel;
    std::function<void()> mClose;
    QPointer<QGraphicsOpacityEffect> mOpacity;
    QPointer<QPropertyAnimation> mFade;
    bool mClosing = false;
};
