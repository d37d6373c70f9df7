#pragma once

#include <QDataStream>
#include <QImage>
#include <QtGlobal>

// What the PDF drawing program and the program that starts it agree on.
namespace cf_PdfDrawingFormat {

inline constexpr quint32 kMagic = 0x50574446;       // "PWDF": a recorded picture follows
inline constexpr quint32 kPixelsMagic = 0x50575046; // "PWPF": pixels follow
inline constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// Larger PDFs are not drawn (a PDF placed as clip art is a few megabytes).
inline constexpr qint64 kMaxPdfBytes = 256 * 1024 * 1024;
// One point per pixel: the page's own units.
inline constexpr double kPointsPerInch = 72.0;

// The argument that asks for pixels instead of a recorded picture, followed by the longer side of the
// page in pixels, at most kMaxPixelSide.
inline constexpr char kPixelsArgument[] = "--pixels";
inline constexpr int kMaxPixelSide = 4096;
// Pixels travel as rows of this format, without padding.
inline constexpr QImage::Format kPixelFormat = QImage::Format_ARGB32_Premultiplied;

inline constexpr int kExitNoInput = 2;
inline constexpr int kExitNoPage = 3;
inline constexpr int kExitNoOutput = 4;

} // namespace cf_PdfDrawingFormat
