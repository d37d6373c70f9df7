#include "platform/ValueTransformer.h"

#include <QHash>

namespace pf {

namespace {

QHash<QString, std::shared_ptr<const ValueTransformer>>& registry()
{
    static QHash<QString, std::shared_ptr<const ValueTransformer>> transformers;
    return transformers;
}

} // namespace

QVariant markerValue(SelectionMarker marker)
{
    return QVariant::fromValue(marker);
}

bool isSelectionMarker(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<SelectionMarker>();
}

QVariant ValueTransformer::reverseTransformedValue(const QVariant&) const
{
    return {};
}

void ValueTransformer::setValueTransformer(std::shared_ptr<const ValueTransformer> transformer,
                                           const QString& name)
{
    if (transformer)
        registry().insert(name, std::move(transformer));
    else
        registry().remove(name);
}

std::shared_ptr<const ValueTransformer> ValueTransformer::valueTransformerForName(const QString& name)
{
    return registry().value(name);
}

} // namespace pf
