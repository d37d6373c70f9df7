/*
 * Fetches named pixmaps through a replaceable source function, by default one that loads PNG files
 * from the main bundle.
 */
#include "editors/ui_BundleImage.h"

#include "platform/Bundle.h"

namespace ui_BundleImage {

QPixmap named(const QString& name)
{
    const auto& source = pf::service<Source>();
    // An empty std::function would throw when called.
    return source ? source(name) : QPixmap();
}

Source::Type Source::initial()
{
    return [](const QString& name) {
        const QString path = pf::Bundle::main().pathForResource(name, QStringLiteral("png"));
        return path.isEmpty() ? QPixmap() : QPixmap(path);
    };
}

} // namespace ui_BundleImage
