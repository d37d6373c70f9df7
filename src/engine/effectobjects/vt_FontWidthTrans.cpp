/*
 * Converts character widths between 1/1024 units and a float factor; a 16-bit unit count survives
 * the round trip exactly.
 */
#include "engine/effectobjects/vt_FontWidthTrans.h"

#include <cmath>
#include <cstdint>

#include "platform/NumberValue.h"

namespace {

constexpr double kUnitsPerFactor = 1024.0;

} // namespace

QVariant vt_FontWidthTrans::transformedValue(const QVariant& value)
{
    if (!pf::NumberValue::isNumber(value))
        return value;
    return QVariant::fromValue<float>(float(uint16_t(value.toLongLong()) / kUnitsPerFactor));
}

QVariant vt_FontWidthTrans::reverseTransformedValue(const QVariant& value)
{
    if (!pf::NumberValue::isNumber(value))
        return value;
    // Rounding up affects only factors between two units: 1.5 gives 1536, while 0.3 gives 307.2
    // and so 308.
    const double units = std::ceil(double(value.toFloat()) * kUnitsPerFactor);
    return QVariant::fromValue<qint64>(uint16_t(int64_t(units)));
}
