/*
 * Turns resource names into pictures, with an optional head start on other threads. Both
 * readAhead() and read() resolve a name to its path first, and that path is the key under which
 * they meet in one shared table. read() takes a finished or running decode out of the table, and
 * otherwise, or when that decode failed, goes through readFile().
 */
#include "widgets/mw_BundlePicture.h"

#include <future>
#include <limits>
#include <utility>

#include <QHash>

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
    // libpng checks the version before it reads, and needs the rest of the structure zeroed, as
    // the member's initialiser does.
    PngImage() { mImage.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&mImage); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image& get() { return mImage; }

private:
    png_image mImage{};
};

// The pictures read ahead, by path; used on the main thread only.
QHash<QString, std::shared_future<QImage>>& picturesAhead()
{
    // Shared futures, because QHash copies its values and a plain std::future can only be moved.
    static QHash<QString, std::shared_future<QImage>> ahead;
    return ahead;
}

QString resourcePath(const pf::Bundle& bundle, const QString& name)
{
    // "logo" is looked up with the type png; "logo.tiff" already names its type, so none is
    // passed.
    const QString suffix = QFileInfo(name).suffix().toLower();
    return bundle.pathForResource(name, suffix.isEmpty() ? QStringLiteral("png") : QString());
}

} // namespace

QImage mw_BundlePicture::readPng(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    PngImage png;
    // Reads the header only, which fills in the size. The output format must be set between this
    // call and the finishing one, and `bytes` must live until then.
    if (!png_image_begin_read_from_memory(&png.get(), bytes.constData(), size_t(bytes.size())))
        return QImage();
    // QImage::Format_ARGB32 holds B, G, R, A bytes on a little-endian machine.
    png.get().format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    if (png.get().width > std::numeric_limits<int>::max() ||
        png.get().height > std::numeric_limits<int>::max())
        return QImage();
    QImage image(int(png.get().width), int(png.get().height), QImage::Format_ARGB32);
    // A failed allocation gives a null image and is caught before bits() is used. The stride
    // counts components, which are single bytes in this format.
    if (image.isNull() ||
        !png_image_finish_read(&png.get(), nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr))
        return QImage();
    return image;
}

QPixmap mw_BundlePicture::read(const pf::Bundle& bundle, const QString& name)
{
    const QString path = resourcePath(bundle, name);
    if (path.isEmpty())
        return QPixmap();
    if (const auto ahead = picturesAhead().find(path); ahead != picturesAhead().end()) {
        // Waits for a decode still running. The image is copied out before the entry goes, so a
        // second read() decodes the file again.
        const QImage image = ahead->get();
        picturesAhead().erase(ahead);
        if (!image.isNull())
            return QPixmap::fromImage(image);
    }
    return readFile(path);
}

void mw_BundlePicture::readAhead(const pf::Bundle& bundle, const QStringList& names)
{
    for (const QString& name : names) {
        const QString path = resourcePath(bundle, name);
        if (path.isEmpty() || QFileInfo(path).suffix().toLower() != QLatin1String("png") ||
            picturesAhead().contains(path))
            continue;
        // The async policy starts decoding now; a deferred one would wait until read() asks.
        picturesAhead().insert(path,
                               std::async(std::launch::async, [path] { return readPng(path); }).share());
    }
}

QPixmap mw_BundlePicture::readFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString format = suffix.isEmpty() ? QStringLiteral("png") : suffix;
    QImage image = format == QLatin1String("png") ? readPng(path) : QImage();
    // Also reached by a PNG that readPng() could not decode.
    if (image.isNull()) {
        // Read by the handler of its own format: asked to detect it, the reader would load every image
        // plugin first.
        QImageReader reader(path, format.toLatin1());
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    return QPixmap::fromImage(std::move(image));
}
