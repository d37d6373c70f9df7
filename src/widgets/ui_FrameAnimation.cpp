/*
 * Moves a set of widgets with one progress value that runs from 0 to 1. A start from the stopped
 * state records where each widget is, and every value after that is blended between the recorded
 * frame and the end frame at the same index. The two lists must therefore match in length and
 * order; the targets stay fixed after construction, and each start rebuilds the recorded frames.
 */
#include "widgets/ui_FrameAnimation.h"

#include <cmath>

#include <QEasingCurve>

namespace {

int between(int from, int to, double progress)
{
    // Halves round away from zero: from 10 to 15 at 0.5 gives 13, from 15 to 10 gives 12.
    return from + static_cast<int>(std::lround((to - from) * progress));
}

} // namespace

ui_FrameAnimation::ui_FrameAnimation(QList<Target> targets, QObject* parent)
    : QVariantAnimation(parent), mTargets(std::move(targets))
{
    setStartValue(0.0);
    setEndValue(1.0);
    setDuration(kDefaultDurationMs);
    setEasingCurve(QEasingCurve::InOutQuad);
}

QRect ui_FrameAnimation::frameOf(const QWidget& view)
{
    return view.geometry();
}

void ui_FrameAnimation::setFrame(QWidget& view, const QRect& frame)
{
    if (view.geometry() == frame)
        return;
    // Some window systems do not let a program place its windows: a window that keeps its corner is
    // only resized.
    if (view.isWindow() && frame.topLeft() == view.geometry().topLeft())
        view.resize(frame.size());
    else
        view.setGeometry(frame);
}

void ui_FrameAnimation::applyEndFrames()
{
    for (const Target& target : std::as_const(mTargets))
        if (target.view)
            setFrame(*target.view, target.endFrame);
}

void ui_FrameAnimation::updateState(QAbstractAnimation::State newState, QAbstractAnimation::State oldState)
{
    // Resuming from a pause keeps the recorded frames; recording again would restart the blend
    // from a halfway position.
    if (newState == Running && oldState == Stopped) {
        mStartFrames.clear();
        // A destroyed widget still takes an empty entry, so that later indexes keep matching.
        for (const Target& target : std::as_const(mTargets))
            mStartFrames.append(target.view ? frameOf(*target.view) : QRect());
    }
    QVariantAnimation::updateState(newState, oldState);
}

void ui_FrameAnimation::updateCurrentValue(const QVariant& value)
{
    // A value can arrive before the first start, when there is no recorded frame to blend from.
    if (state() == Stopped && mStartFrames.isEmpty())
        return;
    apply(value.toDouble());
}

void ui_FrameAnimation::apply(double progress)
{
    if (mStartFrames.size() != mTargets.size())
        return;
    if (progress >= 1.0) {
        applyEndFrames();
        return;
    }
    for (qsizetype i = 0; i < mTargets.size(); ++i) {
        const Target& target = mTargets[i];
        if (!target.view)
            continue;
        const QRect& from = mStartFrames[i];
        const QRect& to = target.endFrame;
        setFrame(*target.view, QRect(between(from.x(), to.x(), progress), between(from.y(), to.y(), progress),
                                     between(from.width(), to.width(), progress),
                                     between(from.height(), to.height(), progress)));
    }
}
