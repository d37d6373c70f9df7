// What the picture-drawing tools share: a transparent canvas, writing a PNG, and the bundle's
// Resources folder named on the command line.
#pragma once

#include <cstdio>
#include <optional>

#include <QDir>
#include <QImage>
#include <QString>

namespace picture_tool {

inline QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Writes the image as folder/name; false, told on stderr, when it cannot.
inline bool SavePng(const QImage& image, const QDir& folder, const QString& name, const char* tool)
{
    const QString path = folder.filePath(name);
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "%s: cannot write %s\n", tool, qPrintable(path));
    return false;
}

// The Resources folder of the bundle folder given as the only argument; none, after the usage is told on
// stderr, otherwise.
inline std::optional<QDir> ResourcesFolder(int argc, char* argv[], const char* tool)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <bundle folder>\n", tool);
        return std::nullopt;
    }
    return QDir(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("Resources")));
}

} // namespace picture_tool
