#pragma once

#include <QColor>
#include <QVariant>
#include <QVariantMap>

// Colour property lists for interface colours, and the bridge between interface and drawing colours
// (both are QColor here).
namespace ns_ColorExt {

// The interface colour of a drawing colour; an invalid colour is reported and gives an invalid colour.
QColor colorWithCGColor(const QColor& color);
// The colour in RGB with all four keys; an invalid colour is reported and gives an empty map.
QVariantMap propertyListFromColor(const QColor& color);
// Missing "red", "green" or "blue" read as 0, a missing "alpha" as 1; anything but a dictionary is
// reported and gives an invalid colour.
QColor colorFromPropertyList(const QVariant& propertyList);
QVariantMap propertyList(const QColor& receiver);
// The drawing colour of an interface colour; an invalid colour is reported and gives an invalid colour.
QColor CGColor(const QColor& receiver);

// The colour a colour property list describes, without a report: invalid when the value is not a
// dictionary, holds a component that is not a number, or (when rgbRequired) lacks "red", "green" or
// "blue". Missing colour components read as 0 otherwise, a missing "alpha" as 1.
QColor readColor(const QVariant& propertyList, bool rgbRequired);

} // namespace ns_ColorExt
