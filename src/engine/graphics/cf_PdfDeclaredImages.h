#pragma once

#include <QByteArray>
#include <QtGlobal>

// The image sizes a PDF declares in its image dictionaries, read from the file's bytes without parsing
// or decoding anything: an image far larger than any page needs is refused before a drawing program
// spends its time and memory on it. Image dictionaries are never compressed (a stream cannot stand in an
// object stream), so every image object of the file is found; images inline in a compressed page
// description are not.
namespace cf_PdfDeclaredImages {

struct Size
{
    qint64 width = 0;
    qint64 height = 0;
    [[nodiscard]] qint64 pixels() const { return width * height; }
};

// Above this the drawing program cannot draw an image within its limits.
inline constexpr qint64 kMaxImagePixels = 200'000'000;

// The declared image with the most pixels; zero sizes when the file declares none.
[[nodiscard]] Size Largest(const QByteArray& pdf);

} // namespace cf_PdfDeclaredImages
