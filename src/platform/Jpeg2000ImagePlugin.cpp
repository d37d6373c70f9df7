#include "platform/Jpeg2000ImagePlugin.h"

#include <QImageIOPlugin>
#include <QVariant>

#include "platform/Jpeg2000.h"

namespace pf {

namespace {

// Bytes enough for both signatures.
constexpr qint64 kSignatureLength = 12;
// Quality of a writer that was given none (QImageWriter's scale, 0..100).
constexpr int kDefaultQuality = 80;

} // namespace

bool Jpeg2000ImageHandler::canRead() const
{
    if (!device() || !canRead(device()))
        return false;
    setFormat("jp2");
    return true;
}

bool Jpeg2000ImageHandler::canRead(QIODevice* device)
{
    return device && Jpeg2000::isJpeg2000(device->peek(kSignatureLength));
}

bool Jpeg2000ImageHandler::read(QImage* image)
{
    if (!image || !device())
        return false;
    const QImage decoded = Jpeg2000::decode(device()->readAll());
    if (decoded.isNull())
        return false;
    *image = decoded;
    return true;
}

bool Jpeg2000ImageHandler::write(const QImage& image)
{
    if (!device())
        return false;
    const int quality = mQuality < 0 ? kDefaultQuality : std::min(mQuality, 100);
    const QByteArray encoded = Jpeg2000::encode(image, float(quality) / 100.0f);
    return !encoded.isEmpty() && device()->write(encoded) == encoded.size();
}

bool Jpeg2000ImageHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == Quality;
}

QVariant Jpeg2000ImageHandler::option(ImageOption option) const
{
    if (option == Quality)
        return mQuality;
    if (option != Size || !device() || device()->isSequential())
        return {};
    // The size is in the header; the device is read without moving it.
    const qint64 position = device()->pos();
    const QSize size = Jpeg2000::size(device()->readAll());
    device()->seek(position);
    return size.isValid() ? QVariant(size) : QVariant();
}

void Jpeg2000ImageHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == Quality)
        mQuality = value.toInt();
}

// Registered as a static plugin: QImageReader and QImageWriter find it like any installed one.
class Jpeg2000ImagePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "Jpeg2000ImagePlugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        if (format == "jp2")
            return CanRead | CanWrite;
        // Raw codestreams: the reader takes both forms, the writer writes JP2 files only.
        if (format == "j2k")
            return CanRead;
        if (!format.isEmpty() || !device || !device->isOpen())
            return {};
        Capabilities capabilities;
        if (device->isReadable() && Jpeg2000ImageHandler::canRead(device))
            capabilities |= CanRead;
        return capabilities;
    }

    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        auto* handler = new Jpeg2000ImageHandler;
        handler->setDevice(device);
        handler->setFormat(format.isEmpty() ? QByteArray("jp2") : format);
        return handler;
    }
};

} // namespace pf

#include "Jpeg2000ImagePlugin.moc"
