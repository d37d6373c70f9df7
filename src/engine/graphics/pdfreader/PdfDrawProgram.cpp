// Draws the first page of a PDF for the program, in a process of its own: a hostile PDF can crash or
// stall only this process, which the program starts with a time and a memory limit. The PDF comes on
// standard input; standard output gets the page's size and its drawing: a recorded picture, or with
// "--pixels N" the page's pixels, its longer side N pixels, on a transparent background.
#include <algorithm>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>

#include "engine/graphics/cf_PdfDrawingFormat.h"
#include "engine/graphics/cf_PdfReader.h"

extern "C" const cf_PdfReader* pw_pdf_reader();

namespace {

namespace format = cf_PdfDrawingFormat;

constexpr int kPipeBytes = 1 << 20;

// The longer side asked for with "--pixels"; none for a recorded picture, 0 for an unreadable request.
std::optional<int> PixelSide(int argc, char** argv)
{
    if (argc < 3 || qstrcmp(argv[1], format::kPixelsArgument) != 0)
        return std::nullopt;
    bool ok = false;
    const int side = QByteArray(argv[2]).toInt(&ok);
    return ok && side >= 1 && side <= format::kMaxPixelSide ? side : 0;
}

// Standard input and output are pipes: unbuffered, large blocks at a time.
QByteArray ReadInput()
{
    QFile input;
    if (!input.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    constexpr qint64 kBlock = 1 << 20;
    QByteArray pdf;
    while (pdf.size() <= format::kMaxPdfBytes) {
        const QByteArray block = input.read(kBlock);
        if (block.isEmpty())
            break;
        pdf += block;
    }
    return pdf.size() > format::kMaxPdfBytes ? QByteArray() : pdf;
}

int Write(quint32 magic, const QSizeF& size, const QByteArray& drawing, const QSize& pixels = {})
{
    // A larger pipe lets the drawing go in a few writes instead of one per 64 KiB the reader takes.
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes);
    QFile output;
    if (!output.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return format::kExitNoOutput;
    QDataStream stream(&output);
    stream.setVersion(format::kStreamVersion);
    stream << magic << size;
    if (magic == format::kPixelsMagic)
        stream << pixels;
    stream << drawing;
    output.flush();
    return stream.status() == QDataStream::Ok ? 0 : format::kExitNoOutput;
}

int DrawPicture(const cf_PdfDocument& document, const QSizeF& size)
{
    QPicture picture;
    QPainter recorder(&picture);
    const bool drawn = document.RenderToPainter(0, &recorder, format::kPointsPerInch);
    recorder.end();
    QBuffer recorded;
    recorded.open(QIODevice::WriteOnly);
    if (!drawn || !picture.save(&recorded))
        return format::kExitNoPage;
    return Write(format::kMagic, size, recorded.data());
}

// Splash, as the command-line rasterisers draw: no painter, no fonts of the window system.
int DrawPixels(const cf_PdfDocument& document, const QSizeF& size, int side)
{
    // A page without a visible box has nothing to draw.
    if (size.isEmpty())
        return Write(format::kPixelsMagic, size, QByteArray(), QSize());
    const double longer = std::max(size.width(), size.height());
    QImage pixels = document.RenderToImage(0, format::kPointsPerInch * side / longer);
    if (pixels.isNull() || pixels.width() > format::kMaxPixelSide || pixels.height() > format::kMaxPixelSide)
        return format::kExitNoPage;
    // In place: fresh memory is costly to touch.
    pixels.convertTo(format::kPixelFormat);
    if (pixels.bytesPerLine() != pixels.width() * 4)
        return format::kExitNoPage;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(pixels.constBits()), pixels.sizeInBytes());
    return Write(format::kPixelsMagic, size, bytes, pixels.size());
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<int> side = PixelSide(argc, argv);
    if (side == 0)
        return format::kExitNoInput;
    // A recorded picture keeps the page's text as fonts, which need the application object; pixels
    // do not, and starting without it saves most of the program's start.
    std::optional<QGuiApplication> application;
    if (!side) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application.emplace(argc, argv);
    }

    const QByteArray pdf = ReadInput();
    if (pdf.isEmpty())
        return format::kExitNoInput;
    const std::unique_ptr<cf_PdfDocument> document = pw_pdf_reader()->Open(pdf);
    if (!document || document->PageCount() < 1)
        return format::kExitNoPage;
    const QSizeF size = document->PageSize(0);
    return side ? DrawPixels(*document, size, *side) : DrawPicture(*document, size);
}
