#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace pf {
class Bundle;
}

// Reads the pictures of the shell's windows (splash, Welcome, tool bar items) from the bundle's
// resources. PNG pictures are decoded by libpng straight away: Qt's image reader first lists every
// image-format plugin, which would cost the launch more than decoding its pictures. Other formats, and a PNG
// libpng refuses, are read by Qt's handler of the format the extension names. Main thread only for pixmaps.
class mw_BundlePicture
{
public:
    // The picture of that resource name, ".png" when the name has no extension; null when missing or
    // unreadable. One read ahead is taken, waited for when it is still being decoded.
    [[nodiscard]] static QPixmap read(const pf::Bundle& bundle, const QString& name);
    // Starts decoding the PNG pictures of those resource names on threads of their own, so that the launch
    // goes on while they decode; read() takes each once.
    static void readAhead(const pf::Bundle& bundle, const QStringList& names);
    // The same for a picture file, its format named by its extension (PNG without one).
    [[nodiscard]] static QPixmap readFile(const QString& path);
    // A PNG file as non-premultiplied ARGB32; null when libpng cannot read it.
    [[nodiscard]] static QImage readPng(const QString& path);
};
