/*
 * Converts font sizes between twentieths of a point and whole points, working on the low 16 bits
 * of the number.
 */
#include "engine/effectobjects/vt_FontSizeTrans.h"

#include <cstdint>

#include "platform/NumberValue.h"

namespace {

constexpr uint16_t kTwentiethsPerPoint = 20;

} // namespace

QVariant vt_FontSizeTrans::transformedValue(const QVariant& value)
{
    if (!pf::NumberValue::isNumber(value))
        return value;
    // Integer division drops the fraction: 250 becomes 12, which converts back to 240.
    return QVariant::fromValue<qint64>(uint16_t(value.toLongLong()) / kTwentiethsPerPoint);
}

QVariant vt_FontSizeTrans::reverseTransformedValue(const QVariant& value)
{
    if (!pf::NumberValue::isNumber(value))
        return value;
    // The product wraps at 16 bits, so 3276 points is the largest size that fits.
    return QVariant::fromValue<qint64>(uint16_t(uint16_t(value.toLongLong()) * kTwentiethsPerPoint));
}
