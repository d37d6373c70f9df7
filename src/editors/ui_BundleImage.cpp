#include "editors/ui_BundleImage.h"

#include "platform/Bundle.h"

namespace ui_BundleImage {

namespace {

Provider& provider()
{
    static Provider installed;
    return installed;
}

} // namespace

QPixmap named(const QString& name)
{
    if (provider())
        return provider()(name);
    const QString path = pf::Bundle::main().pathForResource(name, QStringLiteral("png"));
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

void setProvider(Provider replacement)
{
    provider() = std::move(replacement);
}

} // namespace ui_BundleImage
