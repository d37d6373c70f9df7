#include "GraphicTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/TestSupport.h"

namespace graphicstest {

QString fixture(const QString& name)
{
    return pwtest::fixturePath(QStringLiteral("engine/graphics/") + name);
}

QByteArray FixtureBytes(const char* name)
{
    return pwtest::readFile(fixture(QString::fromLatin1(name)));
}

Placement CentredPlacement(uint16_t length, uint16_t breadth, uint16_t baselineAngle)
{
    Placement placement;
    placement.length = length;
    placement.breadth = breadth;
    placement.baselineAngle = baselineAngle;
    return placement;
}

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QRect PaintedBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

void ExpectClipsDrawing(const QImage& image)
{
    const struct
    {
        QPoint at;
        QColor colour; // transparent: nothing painted
    } probes[] = {
        {{90, 10}, Qt::red},         // through the ring clip
        {{30, 50}, Qt::transparent}, // the clip's hole
        {{42, 50}, Qt::blue},        // the even-odd ring, painted after the clip ended
        {{50, 50}, Qt::transparent}, // its hole
        {{10, 90}, Qt::green},       // inside both nested clips
        {{80, 90}, Qt::red},         // outside the inner one
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.at.x() << "," << probe.at.y());
        // Direct colours come back within a step of what the document asked for.
        const QColor painted = image.pixelColor(probe.at);
        EXPECT_EQ(painted.alpha(), probe.colour.alpha());
        EXPECT_NEAR(painted.red(), probe.colour.red(), 1);
        EXPECT_NEAR(painted.green(), probe.colour.green(), 1);
        EXPECT_NEAR(painted.blue(), probe.colour.blue(), 1);
    }
}

} // namespace graphicstest
