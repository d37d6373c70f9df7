#include "widgets/mw_BundlePicture.h"

#include <limits>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSysInfo>

#include <png.h>

#include "platform/Bundle.h"

namespace {

// Frees libpng's reading state however the read ends.
class PngImage
{
public:
    PngImage() { mImage.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&mImage); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image& get() { return mImage; }

private:
    png_image mImage{};
};

} // namespace

QImage mw_BundlePicture::readPng(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.get(), bytes.constData(), size_t(bytes.size())))
        return QImage();
    // QImage::Format_ARGB32 holds B, G, R, A bytes on a little-endian machine.
    png.get().format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    if (png.get().width > std::numeric_limits<int>::max() ||
        png.get().height > std::numeric_limits<int>::max())
        return QImage();
    QImage image(int(png.get().width), int(png.get().height), QImage::Format_ARGB32);
    if (image.isNull() ||
        !png_image_finish_read(&png.get(), nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr))
        return QImage();
    return image;
}

QPixmap mw_BundlePicture::read(const pf::Bundle& bundle, const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    const QString path = bundle.pathForResource(name, suffix.isEmpty() ? QStringLiteral("png") : QString());
    return path.isEmpty() ? QPixmap() : readFile(path);
}

QPixmap mw_BundlePicture::readFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString format = suffix.isEmpty() ? QStringLiteral("png") : suffix;
    QImage image = format == QLatin1String("png") ? readPng(path) : QImage();
    if (image.isNull()) {
        // Read by the handler of its own format: asked to detect it, the reader would load every image
        // plugin first.
        QImageReader reader(path, format.toLatin1());
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    return QPixmap::fromImage(std::move(image));
}
