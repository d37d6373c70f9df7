#include "engine/graphics/cf_Image.h"

#include <algorithm>
#include <vector>

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>
#include <QScreen>
#include <QTransform>

#include "engine/graphics/cf_Eps.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_UniformTypeId.h"
#include "platform/CmykJpeg.h"
#include "platform/GifCheck.h"
#include "platform/LargePicture.h"
#include "platform/RegularFile.h"
#include "platform/TypeIdentifiers.h"

namespace {

struct FormatIdentifier
{
    const char* format;
    const char* identifier;
};

constexpr FormatIdentifier kFormats[] = {
    {"png", pf::TypeIdentifiers::kPNG},  {"jpeg", pf::TypeIdentifiers::kJPEG},
    {"jpg", pf::TypeIdentifiers::kJPEG}, {"gif", pf::TypeIdentifiers::kGIF},
    {"bmp", pf::TypeIdentifiers::kBMP},  {"tiff", pf::TypeIdentifiers::kTIFF},
    {"tif", pf::TypeIdentifiers::kTIFF}, {"jp2", pf::TypeIdentifiers::kJPEG2000},
};

// The identifier the content shows; empty when neither the PDF reader nor an image reader knows it.
QString DetectedType(const QByteArray& data)
{
    if (data.startsWith("%PDF-"))
        return QString::fromLatin1(pf::TypeIdentifiers::kPDF);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format.isEmpty())
        return {};
    for (const FormatIdentifier& known : kFormats)
        if (format == known.format)
            return QString::fromLatin1(known.identifier);
    return QStringLiteral("public.") + QString::fromLatin1(format);
}

cf_ImageSourceRef MakeSource(QByteArray data, const QString& hint)
{
    QString type = DetectedType(data);
    if (type.isEmpty())
        type = hint;
    return std::make_shared<const cf_ImageSource>(cf_ImageSource{std::move(data), type});
}

QImage RenderFirstPage(const QByteArray& pdf)
{
    return cf_PdfDrawing::FirstPageImage(pdf, cf_Image::kLargestPDFSide);
}

// Qt's GIF reader stores a colour index the picture has no colour table for as 0, alpha included, in an
// opaque format; drawing reads that byte as alpha and leaves the pixel out. Such a pixel is black.
void MakeOpaque(QImage& image)
{
    if (image.format() != QImage::Format_RGB32)
        return;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xFF000000u;
    }
}

// Whether the bytes' reader decodes them smaller itself (JPEG); other pictures are decoded whole and averaged
// down (AveragedDown).
bool ReaderReduces(const QByteArray& data)
{
    return data.startsWith("\xFF\xD8\xFF");
}

// A whole decoded image 1/reduction of its size as a reduced decode of a reader that cannot reduce gives it.
QImage AveragedDown(const QImage& whole, int reduction)
{
    if (QImage reduced = cf_Image::ReducedCopy(whole, reduction); !reduced.isNull())
        return reduced;
    return whole.scaled(std::max(1, whole.width() / reduction), std::max(1, whole.height() / reduction),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A reader of the bytes that decides the format from them and turns the image as its metadata says.
struct BufferReader
{
    explicit BufferReader(const QByteArray& data)
    {
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setDecideFormatFromContent(true);
        reader.setAutoTransform(true);
    }
    BufferReader(const BufferReader&) = delete;
    BufferReader& operator=(const BufferReader&) = delete;

    // The stored size, before any turn.
    QSize StoredSize() { return reader.canRead() ? reader.size() : QSize(); }

    // The picture, reduced by 1, 2, 4 or 8 and turned as its metadata says. CMYK and YCCK JPEG pictures
    // are decoded here so that their colours go through the colour profiles. A damaged GIF, which the
    // reader would draw as garbage, is not read (damaged PNG files never reach Qt's PNG reader, see
    // PngGuardPlugin).
    QImage Read(int reduction = 1)
    {
        if (const QString problem = pf::GifCheck::problem(buffer.data()); !problem.isEmpty()) {
            CReportError::ReportError(problem, __FILE__, __LINE__);
            return {};
        }
        const QSize stored = StoredSize();
        // PNG and TIFF pictures too large to decode whole are read reduced, a few rows at a time; one that
        // cannot be (an interlaced PNG) is left to the whole decode, which takes what fits its limit.
        if (const int least = pf::LargePicture::leastReduction(stored);
            least > 1 && pf::LargePicture::handles(buffer.data())) {
            QString error;
            QImage image = pf::LargePicture::read(buffer.data(), std::max(reduction, least), &error);
            if (!image.isNull())
                return image;
            CReportError::ReportError(error, __FILE__, __LINE__);
        }
        if (!pf::CmykJpeg::isCmyk(buffer.data())) {
            const bool decoderReduces = reduction > 1 && ReaderReduces(buffer.data());
            if (decoderReduces && !stored.isEmpty())
                reader.setScaledSize(
                    QSize(std::max(1, stored.width() / reduction), std::max(1, stored.height() / reduction)));
            QImage image = reader.read();
            if (buffer.data().startsWith("GIF8"))
                MakeOpaque(image);
            if (reduction > 1 && !decoderReduces && !image.isNull())
                return AveragedDown(image, reduction);
            return image;
        }
        const bool decoderReduces = reduction == 1 || reduction == 2 || reduction == 4 || reduction == 8;
        QImage image = pf::CmykJpeg::read(buffer.data(), decoderReduces ? reduction : 1);
        if (!decoderReduces && reduction > 1 && !image.isNull())
            image =
                image.scaled(std::max(1, image.width() / reduction), std::max(1, image.height() / reduction),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImageIOHandler::Transformations turn = reader.transformation();
        if (image.isNull() || turn == QImageIOHandler::TransformationNone)
            return image;
        // As Qt's readers turn: mirror and flip first, then a quarter turn clockwise.
        if (turn == QImageIOHandler::TransformationRotate270)
            return image.transformed(QTransform().rotate(270));
        image = image.mirrored(turn & QImageIOHandler::TransformationMirror,
                               turn & QImageIOHandler::TransformationFlip);
        return turn & QImageIOHandler::TransformationRotate90 ? image.transformed(QTransform().rotate(90))
                                                              : image;
    }

    QBuffer buffer;
    QImageReader reader;
};

bool IsPDF(const cf_ImageSource& source)
{
    return cf_UniformTypeId::TypeEqual(source.typeIdentifier, QString::fromLatin1(pf::TypeIdentifiers::kPDF));
}

// The source of a file; its contents, when given, are not read again (an EPS is still converted from
// the file).
cf_ImageSourceRef SourceOf(const QUrl& url, const QString& typeHint, const QByteArray* contents)
{
    return CF_GUARDED(cf_ImageSourceRef(), [&] {
        CF_FAIL_IF(!url.isLocalFile());
        QString hint = typeHint;
        if (hint.isEmpty()) {
            const cf_AutoRef<QString> uti = cf_UniformTypeId::GetFileUTI(url);
            CF_FAIL_IF(uti.isEmpty());
            hint = *uti;
        }
        if (cf_UniformTypeId::TypeEqual(hint, QString::fromLatin1(cf_UniformTypeId::kUTTypeEPS))) {
            QByteArray pdf = cf_Eps::ConvertEPSToPDFData(url);
            CF_FAIL_IF(pdf.isEmpty());
            return MakeSource(std::move(pdf), QString::fromLatin1(pf::TypeIdentifiers::kPDF));
        }
        if (contents)
            return MakeSource(*contents, hint);
        QFile file(url.toLocalFile());
        CF_FAIL_IF(!pf::RegularFile::open(file));
        QByteArray bytes = pf::RegularFile::readFrom(file);
        CF_FAIL_IF(bytes.isNull());
        return MakeSource(std::move(bytes), hint);
    });
}

// Each pixel of reduced the mean of the block of whole it covers, the last column and row of blocks
// taking the remainder (at most 2 * reduction - 1 bytes high, which 16-bit column sums hold for
// reductions up to 128).
template <int Channels> void AverageBlocks(const QImage& whole, QImage& reduced, int reduction)
{
    const int width = whole.width();
    const int height = whole.height();
    const std::size_t lineBytes = std::size_t(width) * Channels;
    std::vector<uint16_t> sums(lineBytes);
    for (int row = 0; row < reduced.height(); ++row) {
        const int top = row * reduction;
        const int bottom = row + 1 == reduced.height() ? height : top + reduction;
        std::fill(sums.begin(), sums.end(), uint16_t(0));
        uint16_t* columnSums = sums.data();
        for (int y = top; y < bottom; ++y) {
            const uchar* line = whole.constScanLine(y);
            for (std::size_t i = 0; i < lineBytes; ++i)
                columnSums[i] = uint16_t(columnSums[i] + line[i]);
        }
        uchar* out = reduced.scanLine(row);
        for (int column = 0; column < reduced.width(); ++column) {
            const int left = column * reduction;
            const int right = column + 1 == reduced.width() ? width : left + reduction;
            const uint64_t count = uint64_t(right - left) * uint64_t(bottom - top);
            uint64_t totals[Channels] = {};
            for (int x = left; x < right; ++x)
                for (int c = 0; c < Channels; ++c)
                    totals[c] += columnSums[std::size_t(x) * Channels + c];
            for (int c = 0; c < Channels; ++c)
                out[std::size_t(column) * Channels + c] = uchar((totals[c] + count / 2) / count);
        }
    }
}

} // namespace

cf_AutoRef<QString> cf_Image::GetImageSourceUTI(const cf_ImageSourceRef& source)
{
    return CF_GUARDED(cf_AutoRef<QString>(), [&] {
        CF_FAIL_IF(!source);
        return cf_AutoRef<QString>(source->typeIdentifier);
    });
}

cf_ImageSourceRef cf_Image::CreateImageSource(const QUrl& url, const QString& typeHint)
{
    return SourceOf(url, typeHint, nullptr);
}

QImage cf_Image::FirstImage(const cf_ImageSource& source)
{
    if (IsPDF(source))
        return RenderFirstPage(source.data);
    BufferReader decoder(source.data);
    return decoder.Read();
}

QImage cf_Image::CreateImage(const QUrl& url)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(url.isEmpty());
        const cf_ImageSourceRef source = CreateImageSource(url);
        CF_FAIL_IF(!source);
        return FirstImage(*source);
    });
}

QImage cf_Image::CreateImage(const QByteArray& data, const QString& typeHint)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(data.isEmpty());
        const cf_ImageSourceRef source = MakeSource(data, typeHint);
        CF_FAIL_IF(source->typeIdentifier.isEmpty());
        return FirstImage(*source);
    });
}

QSize cf_Image::EncodedImageSize(const QByteArray& data)
{
    BufferReader header(data);
    const QSize stored = header.StoredSize();
    return header.reader.transformation() & QImageIOHandler::TransformationRotate90 ? stored.transposed()
                                                                                    : stored;
}

int cf_Image::ReductionFor(const QByteArray& data, const QSize& minimum)
{
    if (!minimum.isValid())
        return 1;
    BufferReader header(data);
    const QSize stored = header.StoredSize();
    if (stored.isEmpty())
        return 1;
    const QSize needed = header.reader.transformation() & QImageIOHandler::TransformationRotate90
                             ? minimum.transposed()
                             : minimum;
    // A PNG or TIFF picture too large to decode whole is averaged down by any whole factor as it is read.
    if (const int least = pf::LargePicture::leastReduction(stored);
        least > 1 && pf::LargePicture::handles(data)) {
        const int fits = std::min(stored.width() / std::max(1, needed.width()),
                                  stored.height() / std::max(1, needed.height()));
        return std::max(least, fits);
    }
    int reduction = 8;
    while (reduction > 1 &&
           (stored.width() / reduction < needed.width() || stored.height() / reduction < needed.height()))
        reduction /= 2;
    return reduction;
}

QImage cf_Image::CreateReducedImage(const QByteArray& data, int reduction)
{
    BufferReader decoder(data);
    if (decoder.StoredSize().isEmpty())
        return {};
    return decoder.Read(reduction);
}

QImage cf_Image::ReducedLikeDecode(const QByteArray& data, const QImage& whole, int reduction)
{
    if (whole.isNull() || reduction < 2 || ReaderReduces(data))
        return CreateReducedImage(data, reduction);
    // A picture too large to decode whole is read reduced a few rows at a time, its own way.
    BufferReader header(data);
    if (pf::LargePicture::leastReduction(header.StoredSize()) > 1 && pf::LargePicture::handles(data))
        return CreateReducedImage(data, reduction);
    return AveragedDown(whole, reduction);
}

QImage cf_Image::ReducedCopy(const QImage& whole, int reduction)
{
    const QImage::Format format = whole.format();
    const bool rgb = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
    if ((!rgb && format != QImage::Format_Grayscale8) || reduction < 2 || reduction > 128 || whole.isNull())
        return {};
    QImage reduced(std::max(1, whole.width() / reduction), std::max(1, whole.height() / reduction), format);
    if (reduced.isNull())
        return {};
    reduced.setColorSpace(whole.colorSpace());
    if (rgb)
        AverageBlocks<4>(whole, reduced, reduction);
    else
        AverageBlocks<1>(whole, reduced, reduction);
    return reduced;
}

QByteArray cf_Image::CreateImageData(const QUrl& url, const QByteArray* contents)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(url.isEmpty());
        return ImageDataOf(SourceOf(url, QString(), contents));
    });
}

QByteArray cf_Image::ImageDataOf(const cf_ImageSourceRef& source)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(!source);
        if (!IsPDF(*source)) {
            // Decoding these bytes later gives the same first image; the header is enough to know
            // that the reader takes them.
            CF_FAIL_IF(!BufferReader(source->data).reader.canRead());
            return source->data;
        }
        const QImage image = RenderFirstPage(source->data);
        CF_FAIL_IF(image.isNull());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        CF_FAIL_IF(!writer.canWrite() || !writer.write(image));
        buffer.close();
        CF_FAIL_IF(bytes.isEmpty());
        return bytes;
    });
}

QImage cf_Image::CreateImageFromWindow(quintptr windowNumber)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(windowNumber == 0);
        QScreen* screen = QGuiApplication::primaryScreen();
        CF_FAIL_IF(!screen);
        const QImage image = screen->grabWindow(WId(windowNumber)).toImage();
        CF_FAIL_IF(image.isNull() || image.width() == 0 || image.height() == 0);
        return image;
    });
}
