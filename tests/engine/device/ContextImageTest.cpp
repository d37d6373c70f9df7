/*
 * Checks how images and pictures pass through a drawing context, both painted and recorded. The
 * painting tests draw tiny images through GPainterContext onto a 40 by 40 canvas and then look at
 * single pixels or copied areas, so colours show where each source pixel landed. The recording
 * test looks instead at the operations GRecordingContext kept, with their rectangles and
 * transformations. Painters live in inner blocks so that they have ended before their canvas or
 * picture is used.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPicture>

#include "engine/device/GPainterContext.h"
#include "engine/device/GRecordingContext.h"

namespace {

// Two pixels side by side: blue, red.
QImage TwoPixels()
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, Qt::blue);
    image.setPixelColor(1, 0, Qt::red);
    return image;
}

QImage Canvas()
{
    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

} // namespace

TEST(ContextImageTest, ImagesAreDrawnUnderTheTransformationAndClip)
{
    QImage canvas = Canvas();
    {
        QPainter painter(&canvas);
        GPainterContext context(painter);
        context.saveGState();
        context.beginPath();
        // A circle about (100, 100) with radius 200; even the canvas corner (0, 0), 141 away, lies
        // inside. The strip clipped next must narrow this clip, not be lost beside it.
        context.addEllipseInRect(QRectF(-100, -100, 400, 400)); // clips nothing
        context.clip();
        context.beginPath();
        context.moveTo(0, 0);
        context.lineTo(40, 0);
        context.lineTo(40, 10);
        context.lineTo(0, 10);
        context.clip();
        // Mirrored about x = 20: the blue pixel lands on the right.
        context.concatTransform(QTransform(-1, 0, 0, 1, 40, 0));
        // The clip was set before the mirroring, so it stays the strip y 0 to 10 of the canvas,
        // while the image covers y 0 to 20. Canvas x 35 shows image x 40 - 35 = 5, the blue half,
        // and y 15 stays empty.
        context.drawImage(QRectF(0, 0, 40, 20), TwoPixels(), GContext::Interpolation::Fast);
        context.restoreGState();
        // The state's transformation and clip went with the restore.
        context.drawImage(QRectF(0, 30, 40, 10), TwoPixels(), GContext::Interpolation::Fast);
    }
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(35, 5), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(35, 15).alpha(), 0); // clipped away
    EXPECT_EQ(canvas.pixelColor(5, 35), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(35, 35), QColor(Qt::red));
}

TEST(ContextImageTest, SmoothResamplingBlendsWhereFastKeepsPixels)
{
    for (const auto interpolation : {GContext::Interpolation::Smooth, GContext::Interpolation::Fast}) {
        QImage canvas = Canvas();
        {
            QPainter painter(&canvas);
            GPainterContext context(painter);
            context.drawImage(QRectF(0, 0, 40, 40), TwoPixels(), interpolation);
        }
        // The middle column lies between the two pixels.
        const QColor middle = canvas.pixelColor(19, 20);
        // Column 19 has its centre at 19.5, just left of the border at 20: the nearest pixel is
        // the blue one, while blending already mixes in red.
        if (interpolation == GContext::Interpolation::Smooth) {
            EXPECT_GT(middle.red(), 0);
            EXPECT_GT(middle.blue(), 0);
        } else {
            EXPECT_EQ(middle, QColor(Qt::blue));
        }
    }
}

TEST(ContextImageTest, RecordingKeepsImagesAndPicturesWithTheirTransformation)
{
    GRecordingContext context;
    const QTransform turn = QTransform().rotate(90);
    context.saveGState();
    context.concatTransform(QTransform::fromTranslate(5, 0));
    // Point (1, 0) turns to (0, 1) and then moves to (5, 1); in the other order it would end at
    // (0, 6).
    context.concatTransform(turn);
    context.drawImage(QRectF(1, 2, 3, 4), TwoPixels(), GContext::Interpolation::Fast);
    QPicture picture;
    {
        QPainter recorder(&picture);
        recorder.fillRect(QRect(0, 0, 8, 6), Qt::red);
    }
    context.drawPicture(picture);
    context.restoreGState();
    context.drawImage(QRectF(), TwoPixels()); // an empty rectangle draws nothing

    const auto images = context.operationsOfKind(GRecordingContext::Operation::Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rect, QRectF(1, 2, 3, 4));
    EXPECT_EQ(images[0].interpolation, GContext::Interpolation::Fast);
    // The turn applies first, then the translation.
    EXPECT_EQ(images[0].transform.map(QPointF(1, 0)), QPointF(5, 1));
    const auto pictures = context.operationsOfKind(GRecordingContext::Operation::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    // The picture is drawn without a rectangle, so the recorded one is the picture's own bounds,
    // taken from the fillRect above.
    EXPECT_EQ(pictures[0].rect, QRectF(0, 0, 8, 6));
    EXPECT_EQ(context.currentTransform(), QTransform());
}

// An image that lands on the device at its own size is copied pixel for pixel, even under a scaling
// and a fractional position, and stays within the clip; one that is mirrored is still resampled.
TEST(ContextImageTest, ImagesAtTheirDeviceSizeAreCopiedUnscaled)
{
    // Neighbours differ everywhere, so any blending or shift by a pixel changes the pattern.
    QImage checker(8, 8, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checker.setPixelColor(x, y, (x + y) % 2 ? Qt::red : Qt::blue);
    QImage canvas = Canvas();
    {
        QPainter painter(&canvas);
        painter.scale(2, 2);
        GPainterContext context(painter);
        // Doubled by the painter's own scale, this is 8 by 8 device pixels at (2.2, 4), the
        // image's size. The position rounds to (2, 4), where the copy is compared.
        context.drawImage(QRectF(1.1, 2, 4, 4), checker);
        context.beginPath();
        context.moveTo(10, 0);
        context.lineTo(12, 0);
        context.lineTo(12, 20);
        context.lineTo(10, 20);
        context.clip();
        // On the device the image covers x 16 to 24 and the clip x 20 to 24, so only the checker's
        // columns 4 to 7 appear; x 17 stays empty.
        context.drawImage(QRectF(8, 10, 4, 4), checker);
    }
    EXPECT_EQ(canvas.copy(2, 4, 8, 8), checker);
    EXPECT_EQ(canvas.copy(20, 20, 4, 8), checker.copy(4, 0, 4, 8));
    EXPECT_EQ(canvas.pixelColor(17, 22).alpha(), 0);

    QImage mirrored = Canvas();
    {
        QPainter painter(&mirrored);
        GPainterContext context(painter);
        context.concatTransform(QTransform(-1, 0, 0, 1, 40, 0));
        context.drawImage(QRectF(0.5, 0, 8, 8), checker);
    }
    EXPECT_NE(mirrored.copy(31, 0, 8, 8).mirrored(true, false), checker);
}
