#pragma once

#include <QVariant>

// Shows the engine's width factor (1/1024) as a factor and takes a factor back, rounded up. None passes
// through as none, a value that is not a number unchanged.
class vt_FontWidthTrans
{
public:
    static QVariant transformedValue(const QVariant& value);
    static QVariant reverseTransformedValue(const QVariant& value);
    static constexpr bool allowsReverseTransformation() { return true; }
};
