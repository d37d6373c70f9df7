#include "workspace/mw_WindowServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QVariantMap>

#include "platform/Bundle.h"
#include "platform/PropertyList.h"

namespace {

constexpr char kBrandWebSiteKey[] = "MarrowbyWebSite";

// The image file chooser, window-modal; the image is read when the person chose a file.
void choosePictureFile(QWidget* window, std::function<void(int, const QImage&)> done)
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    auto* dialog = new QFileDialog(window, QFileDialog::tr("Import Picture"), QString(),
                                   QFileDialog::tr("Images (%1)").arg(patterns.join(QLatin1Char(' '))));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QPointer<QFileDialog> guard(dialog);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [guard, done = std::move(done)](int result) {
        if (!guard)
            return;
        const QStringList files = guard->selectedFiles();
        if (result != QDialog::Accepted || files.isEmpty()) {
            done(0, {});
            return;
        }
        QImageReader reader(files.first());
        done(1, reader.read());
    });
    dialog->open();
}

QString brandWebSiteFromConfiguration()
{
    const QString file = pf::Bundle::main().pathForResource(QStringLiteral("UserInterfaceConfiguration"),
                                                            QStringLiteral("plist"));
    if (file.isEmpty())
        return {};
    const std::optional<QVariant> configuration = pf::PropertyList::readFile(file);
    if (!configuration || configuration->typeId() != QMetaType::QVariantMap)
        return {};
    return configuration->toMap().value(QLatin1StringView(kBrandWebSiteKey)).toString();
}

} // namespace

namespace mw_WindowServices {

Services& services()
{
    static Services installed{
        {},
        {},
        {},
        choosePictureFile,
        {},
        brandWebSiteFromConfiguration,
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
    };
    return installed;
}

} // namespace mw_WindowServices
