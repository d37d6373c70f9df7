/*
 * Builds a small bundle directory on disk for the catalogue tests and supplies picture helpers;
 * the constructor makes the Resources folder, and both writers place their files there through
 * resourcePath.
 */
#include "CatalogueFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "platform/PropertyList.h"

namespace cataloguetest {

FixtureBundle::FixtureBundle()
{
    QDir(mDir.path()).mkpath(QStringLiteral("Resources"));
}

QString FixtureBundle::resourcePath(const QString& file) const
{
    return mDir.filePath(QStringLiteral("Resources/") + file);
}

void FixtureBundle::writePlist(const QString& name, const QVariant& value) const
{
    pf::PropertyList::writeFile(value, resourcePath(name + QStringLiteral(".plist")));
}

void FixtureBundle::writeFile(const QString& file, const QByteArray& bytes) const
{
    // WriteOnly truncates, so writing a name again replaces the earlier contents.
    QFile out(resourcePath(file));
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
}

QByteArray pngBytes(const QColor& color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Takes the top-left pixel as the background, so a plain image gives 0 and a drawing must leave
// that corner free to be counted properly.
int inkedPixels(const QImage& image)
{
    if (image.isNull())
        return 0;
    const QRgb background = image.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != background;
    return count;
}

} // namespace cataloguetest
