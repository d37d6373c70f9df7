#pragma once

#include <QVariant>

namespace pf::NumberValue {

// True for the integer and floating-point types a property-list number may hold (not bool, not text).
bool isNumber(const QVariant& value);
bool isFloatingPoint(const QVariant& value);

} // namespace pf::NumberValue
