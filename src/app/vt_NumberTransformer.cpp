#include "app/vt_NumberTransformer.h"

#include <optional>

#include "foundation/CReportError.h"
#include "platform/NumberValue.h"

namespace {

std::optional<double> doubleValue(const QVariant& value)
{
    if (pf::NumberValue::isNumber(value) || value.typeId() == QMetaType::Bool)
        return value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        // Text that is no number reads as 0, as a text field's value does.
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? number : 0.0;
    }
    CReportError::ReportError(
        QStringLiteral("Value (%1) does not respond to -doubleValue").arg(QLatin1String(value.typeName())),
        __FILE__, __LINE__);
    return std::nullopt;
}

template <class Convert> QVariant convert(const QVariant& value, Convert&& conversion)
{
    if (value.isNull() || pf::isSelectionMarker(value))
        return value;
    const std::optional<double> number = doubleValue(value);
    return number ? conversion(*number) : QVariant();
}

} // namespace

QVariant vt_NumberTransformer::transformedValue(const QVariant& value) const
{
    return convert(value, [this](double number) { return forward(number); });
}

QVariant vt_NumberTransformer::reverseTransformedValue(const QVariant& value) const
{
    return convert(value, [this](double number) { return reverse(number); });
}
