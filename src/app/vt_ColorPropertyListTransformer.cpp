#include "app/vt_ColorPropertyListTransformer.h"

#include <QColor>
#include <QVariantMap>

#include "foundation/CReportError.h"
#include "foundation/ns_ColorExt.h"

namespace {

// True when the value is to be converted; otherwise `passed` holds the answer.
bool accepts(const QVariant& value, QMetaType expected, QVariant& passed)
{
    if (value.isNull() || pf::isSelectionMarker(value)) {
        passed = value;
        return false;
    }
    if (value.metaType() == expected)
        return true;
    CReportError::ReportError(QStringLiteral("Incorrect value type: expected (%1), received  (%2)")
                                  .arg(QLatin1String(expected.name()), QLatin1String(value.typeName())),
                              __FILE__, __LINE__);
    passed = QVariant();
    return false;
}

} // namespace

QMetaType vt_ColorPropertyListTransformer::transformedValueType() const
{
    return QMetaType::fromType<QColor>();
}

QVariant vt_ColorPropertyListTransformer::transformedValue(const QVariant& value) const
{
    QVariant passed;
    if (!accepts(value, QMetaType::fromType<QVariantMap>(), passed))
        return passed;
    return ns_ColorExt::colorFromPropertyList(value);
}

QVariant vt_ColorPropertyListTransformer::reverseTransformedValue(const QVariant& value) const
{
    QVariant passed;
    if (!accepts(value, QMetaType::fromType<QColor>(), passed))
        return passed;
    return ns_ColorExt::propertyListFromColor(value.value<QColor>());
}
