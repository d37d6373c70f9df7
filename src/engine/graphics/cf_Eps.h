#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

// Encapsulated PostScript files: the type test, conversion to PDF, and rendering into a bitmap.
class cf_Eps
{
public:
    // Null (reported) when the file cannot be read or converted.
    static QByteArray ConvertEPSToPDFData(const QUrl& url);
    static bool IsEPSFile(const QString& path);
    static bool IsEPSFile(const QUrl& url);
    // A bitmap of the EPS whose longer side is size pixels. On the main thread it is drawn through the
    // engine's draw device; elsewhere (the start-up warm-up, thumbnail loaders) the interpreter's paths are
    // painted directly, so the draw library is never touched off the main thread.
    static QImage CreateCGImageFromUrl(const QUrl& url, int size);
};
