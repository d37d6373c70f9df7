/*
 * Formats with QString::number, which ignores the locale: 2.5 gives 2.500000.
 */
#include "persistence/XNumber.h"

XNumber::XNumber(int value) : mText(QString::number(value)) {}

XNumber::XNumber(double value) : mText(QString::number(value, 'f', 6)) {}
