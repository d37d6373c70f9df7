/*
 * Converts between QColor and a property list of red, green, blue and alpha numbers. readColor
 * does the parsing and stays silent about bad input, while the other functions pass their colour
 * through a validity check that reports an invalid one. Callers that expect bad data can therefore
 * use readColor directly.
 */
#include "foundation/ns_ColorExt.h"

#include "foundation/PropertyListKey.h"
#include "foundation/cf_Failure.h"
#include "platform/NumberValue.h"

namespace ns_ColorExt {

namespace {

// Returns a valid colour unchanged.
QColor validColor(const QColor& color)
{
    return CF_GUARDED(QColor(), [&] {
        CF_FAIL_IF(!color.isValid());
        return color;
    });
}

} // namespace

QColor readColor(const QVariant& propertyList, bool rgbRequired)
{
    if (propertyList.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = propertyList.toMap();
    // Keys that are absent leave these defaults in place, so {red: 1} alone reads as opaque red
    // when rgbRequired is false.
    float components[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const QLatin1StringView keys[4] = {PropertyListKey::kRedKey, PropertyListKey::kGreenKey,
                                       PropertyListKey::kBlueKey, PropertyListKey::kAlphaKey};
    for (int i = 0; i < 4; ++i) {
        const auto found = map.constFind(keys[i]);
        if (found == map.constEnd()) {
            // Index 3 is alpha, which stays optional even when the other three are required.
            if (rgbRequired && i < 3)
                return {};
            continue;
        }
        // A component that is present but no number rejects the whole colour instead of falling
        // back to its default.
        if (!pf::NumberValue::isNumber(*found))
            return {};
        components[i] = found->toFloat();
    }
    // Out-of-range alpha has no QColor form and comes back invalid.
    return QColor::fromRgbF(components[0], components[1], components[2], components[3]);
}

QColor colorWithCGColor(const QColor& color)
{
    return validColor(color);
}

QVariantMap propertyListFromColor(const QColor& color)
{
    return CF_GUARDED(QVariantMap(), [&] {
        CF_FAIL_IF(!color.isValid());
        // A colour held in another model, such as HSV or CMYK, is first brought to RGB, the only
        // form the keys can express.
        const QColor rgb = color.toRgb();
        return QVariantMap{
            {PropertyListKey::kRedKey, rgb.redF()},
            {PropertyListKey::kGreenKey, rgb.greenF()},
            {PropertyListKey::kBlueKey, rgb.blueF()},
            {PropertyListKey::kAlphaKey, rgb.alphaF()},
        };
    });
}

QColor colorFromPropertyList(const QVariant& propertyList)
{
    // Incomplete lists are accepted here; what readColor refuses is reported by validColor.
    return validColor(readColor(propertyList, false));
}

QVariantMap propertyList(const QColor& receiver)
{
    return propertyListFromColor(receiver);
}

QColor CGColor(const QColor& receiver)
{
    return validColor(receiver);
}

} // namespace ns_ColorExt
