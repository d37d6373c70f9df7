/*
 * Drives ui_TransAnimation by hand from a red picture to a blue one and checks the filter settings
 * and the frames it yields. Transition sets pictures, rectangle and style, starts the animation so
 * that the filter exists, and stops it again. From there at() turns a fraction from 0 to 1 into
 * milliseconds and reads the frame for that moment.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "editors/ui_TransAnimation.h"
#include "foundation/ErrorLogCapture.h"
#include "support/TestSupport.h"

namespace {

QImage filled(QColor color, QSize size = QSize(200, 100))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// An animation over red to blue, its transition built, at the time.
struct Transition
{
    explicit Transition(int style, QRectF rect = QRectF(0, 0, 200, 100))
    {
        animation.setSourceImage(filled(Qt::red));
        animation.setTargetImage(filled(Qt::blue));
        animation.setTargetRect(rect);
        animation.setTransStyle(style);
        // The filter made by the start stays readable after the stop. With the clock halted only
        // setCurrentTime moves the animation, so the frames do not depend on how fast the test
        // runs.
        animation.startAnimation();
        animation.stop();
    }
    QImage at(double time)
    {
        animation.setCurrentTime(int(time * animation.duration()));
        return animation.currentImage();
    }
    // Linear easing keeps progress equal to time: at(0.5) sets 500 of 1000 ms and reads the
    // halfway frame.
    ui_TransAnimation animation{1000, QEasingCurve::Linear};
};

TEST(TransAnimation, StylesOutsideTheTableRipple)
{
    for (const int style : {6, 8, -1})
        EXPECT_EQ(Transition(style).animation.transFilter()->style, ui_TransAnimation::Ripple) << style;
    EXPECT_EQ(Transition(7).animation.transFilter()->style, ui_TransAnimation::Swipe);
    ui_TransAnimation fresh(100);
    // A new animation already has style 6, one of those that fall back to the ripple, and has no
    // filter before it is started.
    EXPECT_EQ(fresh.transStyle(), 6);
    EXPECT_FALSE(fresh.transFilter());
}

TEST(TransAnimation, InputsFollowTheTargetRectangle)
{
    Transition flash(3);
    EXPECT_EQ(flash.animation.transFilter()->center, QPointF(100, 50));
    EXPECT_EQ(flash.animation.transFilter()->extent, QRectF(0, 0, 200, 100));

    ASSERT_EQ(ui_TransAnimation::maskImage().size(), QSize(400, 300));
    Transition mask(1, QRectF(0, 0, 200, 150));
    // The mask is 400 by 300 and the rectangle 200 by 150, so both sides shrink by the same half:
    // scale 0.5, ratio 1.
    EXPECT_DOUBLE_EQ(mask.animation.transFilter()->maskScale, 0.5);
    EXPECT_DOUBLE_EQ(mask.animation.transFilter()->maskAspectRatio, 1.0);
    // EXPECT_DOUBLE_EQ tolerates only four units in the last place, so the angle must be this
    // rounded value; -pi/4 in full precision would not match.
    EXPECT_DOUBLE_EQ(Transition(5).animation.transFilter()->angle, -0.7853982);
}

TEST(TransAnimation, WithoutATargetImageNothingIsDrawn)
{
    ErrorLogCapture log;
    ui_TransAnimation animation(50);
    animation.setSourceImage(filled(Qt::red));
    int displays = 0;
    QObject::connect(&animation, &ui_TransAnimation::display, [&] { ++displays; });
    animation.startAnimation();
    EXPECT_EQ(log.take(), 1u);
    animation.setCurrentTime(25);
    EXPECT_GE(displays, 1) << "the view still hears of every step";
    EXPECT_TRUE(animation.currentImage().isNull());
}

TEST(TransAnimation, EveryStyleGoesFromSourceToTarget)
{
    // One column for each style and rows for start, middle and end; cells of 200 by 100 sit 210
    // and 110 apart, which leaves a white gap of 10.
    QImage sheet(8 * 210, 3 * 110, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int style = 0; style < 8; ++style) {
        Transition transition(style);
        const QImage start = transition.at(0);
        const QImage end = transition.at(1);
        EXPECT_EQ(start.pixelColor(100, 50).rgb(), QColor(Qt::red).rgb()) << style;
        EXPECT_EQ(end.pixelColor(100, 50).rgb(), QColor(Qt::blue).rgb()) << style;
        // The corner is checked as well as the centre, because a transition spreading from the
        // middle could be blue there and still leave the edges red.
        EXPECT_EQ(end.pixelColor(3, 3).rgb(), QColor(Qt::blue).rgb()) << style;
        const QImage middle = transition.at(0.5);
        EXPECT_NE(middle, start) << style;
        EXPECT_NE(middle, end) << style;
        painter.drawImage(style * 210, 0, start);
        painter.drawImage(style * 210, 110, middle);
        painter.drawImage(style * 210, 220, end);
    }
    painter.end();
    EXPECT_TRUE(sheet.save(pwtest::outputPath(QStringLiteral("editors/transitions.png"))));
}

} // namespace
