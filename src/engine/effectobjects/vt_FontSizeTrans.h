#pragma once

#include <QVariant>

// Shows the engine's font size (1/20 point) as whole points and takes points back. None passes through
// as none, a value that is not a number unchanged.
class vt_FontSizeTrans
{
public:
    static QVariant transformedValue(const QVariant& value);
    static QVariant reverseTransformedValue(const QVariant& value);
    static constexpr bool allowsReverseTransformation() { return true; }
};
