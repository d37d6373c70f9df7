#include "GraphicTestSupport.h"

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

} // namespace graphicstest
