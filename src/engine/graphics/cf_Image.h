#pragma once

#include <QImage>
#include <QUrl>

#include "foundation/cf_AutoRef.h"
#include "foundation/cf_ImageSource.h"

// Images from files and encoded bytes. The content decides the type; EPS is read through its PDF
// conversion and PDF pages are rendered at a bounded size.
class cf_Image
{
public:
    static constexpr int kLargestPDFSide = 800;

    // A null source is reported and gives an empty holder.
    static cf_AutoRef<QString> GetImageSourceUTI(const cf_ImageSourceRef& source);
    // Without a hint the file's type identifier is the hint.
    static cf_ImageSourceRef CreateImageSource(const QUrl& url, const QString& typeHint = QString());
    static QImage CreateImage(const QUrl& url);
    // Undecodable bytes give a null image without a report.
    static QImage CreateImage(const QByteArray& data, const QString& typeHint);
    // TIFF bytes of the file's first image (for a PDF, its first page rendered).
    static QByteArray CreateImageData(const QUrl& url);
    // A snapshot of one window of the display; 0 is no window.
    static QImage CreateImageFromWindow(quintptr windowNumber);

private:
    static QImage FirstImage(const cf_ImageSource& source);
};
