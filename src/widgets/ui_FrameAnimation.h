#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QVariantAnimation>
#include <QWidget>

// Moves and resizes several widgets (windows among them) together from their current frames to end
// frames, in parent coordinates for child widgets and screen coordinates for windows. Every step and
// the end set all the frames; the last step sets the end frames exactly. Widgets destroyed meanwhile
// are skipped. Main thread only.
class ui_FrameAnimation : public QVariantAnimation
{
    Q_OBJECT

public:
    static constexpr int kDefaultDurationMs = 250;

    struct Target
    {
        QPointer<QWidget> view;
        QRect endFrame;
    };

    explicit ui_FrameAnimation(QList<Target> targets, QObject* parent = nullptr);

    [[nodiscard]] const QList<Target>& targets() const { return mTargets; }
    // Sets every target to its end frame at once.
    void applyEndFrames();

    // The frame of a widget as end frames give it: its geometry, in screen coordinates for a window.
    [[nodiscard]] static QRect frameOf(const QWidget& view);
    static void setFrame(QWidget& view, const QRect& frame);

protected:
    void updateCurrentValue(const QVariant& value) override;
    void updateState(QAbstractAnimation::State newState, QAbstractAnimation::State oldState) override;

private:
    void apply(double progress);

    QList<Target> mTargets;
    QList<QRect> mStartFrames;
};
