#pragma once

#include <optional>

#include <QEasingCurve>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QVariantAnimation>

// Animates a transition from a source image to a target image in one of eight styles. Each step sets
// the transition's time to the progress and signals `display`; the view then draws currentImage().
// The transition is built afresh at every start, so style, images and rectangle changes take effect
// then. Main thread only.
class ui_TransAnimation : public QVariantAnimation
{
    Q_OBJECT

public:
    enum Style
    {
        CopyMachine = 0,
        DisintegrateWithMask = 1,
        Dissolve = 2,
        Flash = 3,
        Mod = 4,
        PageCurl = 5,
        Ripple = 6,
        Swipe = 7,
    };

    // The transition of one run: its kind and the inputs the kind uses.
    struct Filter
    {
        Style style = Ripple;
        QImage source;
        QImage target;
        QPointF center;
        QRectF extent;
        double angle = 0;
        // The mask scaled to the target rectangle (disintegrate only).
        double maskScale = 1;
        double maskAspectRatio = 1;
        QImage mask;
        double time = 0;
    };

    explicit ui_TransAnimation(int durationMs, const QEasingCurve& curve = QEasingCurve::InOutQuad,
                               QObject* parent = nullptr);

    [[nodiscard]] QImage sourceImage() const { return mSourceImage; }
    void setSourceImage(const QImage& image) { mSourceImage = image; }
    [[nodiscard]] QImage targetImage() const { return mTargetImage; }
    void setTargetImage(const QImage& image) { mTargetImage = image; }
    [[nodiscard]] QRectF targetRect() const { return mTargetRect; }
    void setTargetRect(const QRectF& rect) { mTargetRect = rect; }
    [[nodiscard]] int transStyle() const { return mTransStyle; }
    void setTransStyle(int style) { mTransStyle = style; }
    // The transition of the current run; none before a start or without both images.
    [[nodiscard]] const std::optional<Filter>& transFilter() const { return mTransFilter; }

    // Builds the transition, then starts.
    void startAnimation();
    // The transition's picture at its time; null without a transition.
    [[nodiscard]] QImage currentImage() const;

    // The shared shading and mask pictures, made once per process.
    static const QImage& shadingImage();
    static const QImage& maskImage();

signals:
    void display();

protected:
    void updateCurrentValue(const QVariant& value) override;

private:
    void initTransitionFilter();

    std::optional<Filter> mTransFilter;
    QImage mSourceImage;
    QImage mTargetImage;
    QRectF mTargetRect;
    int mTransStyle = Ripple;
};
