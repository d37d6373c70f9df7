#include "editors/mw_EditPanelPresenter.h"

#include <algorithm>
#include <utility>

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

#include "editors/mw_InPlaceEditor.h"

namespace {

constexpr int kFadeMs = 250;

} // namespace

mw_EditPanelPresenter::mw_EditPanelPresenter(QWidget* panel, std::function<void()> close, QObject* parent)
    : QObject(parent), mPanel(panel), mClose(std::move(close))
{
    if (!mPanel)
        return;
    mOpacity = new QGraphicsOpacityEffect(mPanel);
    mOpacity->setOpacity(1.0);
    mPanel->setGraphicsEffect(mOpacity);
}

mw_EditPanelPresenter::~mw_EditPanelPresenter() = default;

QPoint mw_EditPanelPresenter::originAbove(const QWidget* view) const
{
    if (!mPanel || !view || !mPanel->parentWidget())
        return mPanel ? mPanel->pos() : QPoint();
    const QWidget* host = mPanel->parentWidget();
    const QRect shown(view->mapTo(host, QPoint(0, 0)), view->size());
    const QSize size = mPanel->size();
    QPoint origin(shown.x() + (shown.width() - size.width()) / 2, shown.y() - size.height());
    const QRect area = host->rect();
    origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() - size.width())));
    origin.setY(std::clamp(origin.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    return origin;
}

void mw_EditPanelPresenter::show(bool animated)
{
    if (!mPanel)
        return;
    mClosing = false;
    mPanel->show();
    mPanel->raise();
    if (animated)
        fade(1.0);
    else if (mOpacity)
        mOpacity->setOpacity(1.0);
}

void mw_EditPanelPresenter::hide(bool animated)
{
    mClosing = true;
    if (animated)
        fade(0.0);
    else if (mClose)
        mClose();
}

void mw_EditPanelPresenter::fade(double to)
{
    if (mFade)
        mFade->stop();
    const auto done = [this] {
        if (mClosing && (!mOpacity || mOpacity->opacity() <= 0) && mClose)
            mClose();
    };
    if (!mw_InPlaceEditor::animationsEnabledByDefault() || !mPanel || !mPanel->isVisible() || !mOpacity) {
        if (mOpacity)
            mOpacity->setOpacity(to);
        done();
        return;
    }
    auto* animation = new QPropertyAnimation(mOpacity, "opacity", this);
    animation->setDuration(kFadeMs);
    animation->setStartValue(to > 0 ? 0.0 : mOpacity->opacity());
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, this, done);
    mFade = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
