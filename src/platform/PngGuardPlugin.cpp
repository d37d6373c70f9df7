// Stands before Qt's own PNG reader: image readers ask plugins before their built-in readers, so a PNG
// that PngCheck refuses meets a reader that reads nothing, whoever asked for it (a placed picture, a
// dropped file's size, a thumbnail). A sound PNG is left to Qt's reader.
#include <QImageIOPlugin>

#include "platform/PngCheck.h"

namespace pf {

namespace {

class RefusedPngHandler : public QImageIOHandler
{
public:
    bool canRead() const override { return false; }
    bool read(QImage*) override { return false; }
};

} // namespace

class PngGuardPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "PngGuardPlugin.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        if ((!format.isEmpty() && format != "png") || !device || !device->isOpen())
            return {};
        return PngCheck::problem(*device).isEmpty() ? Capabilities() : Capabilities(CanRead);
    }

    QImageIOHandler* create(QIODevice* device, const QByteArray&) const override
    {
        auto* handler = new RefusedPngHandler;
        handler->setDevice(device);
        handler->setFormat("png");
        return handler;
    }
};

} // namespace pf

#include "PngGuardPlugin.moc"
