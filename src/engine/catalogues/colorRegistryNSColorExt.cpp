/*
 * Converts between one-byte colour codes, RGBColor with 16 bits a channel, and QColor. Codes pass
 * through RGBColor in both directions, and alpha is handled apart because RGBColor has no channel
 * for it.
 */
#include "engine/catalogues/colorRegistryNSColorExt.h"

#include "engine/catalogues/colorRegistry.h"

namespace colorRegistryNSColorExt {

QColor colorFromDapColor(uint8_t code)
{
    QColor color = colorFromRGBColor(RGBColorCode(code));
    color.setAlphaF(code == 0 ? 0.0f : 1.0f);
    return color;
}

QColor colorFromRGBColor(RGBColor rgb)
{
    return QColor::fromRgbF(float(rgb.red / 65535.0), float(rgb.green / 65535.0), float(rgb.blue / 65535.0),
                            1.0f);
}

uint8_t dapColor(const QColor& color)
{
    if (color.alpha() == 0)
        return 0;
    const colorRegistry* registry = colorRegistry::sharedInstance();
    return registry ? registry->matchRGBToColorCode(rgbColor(color)) : 0;
}

RGBColor rgbColor(const QColor& color)
{
    // RGBColor cannot express transparency, so a fully transparent colour becomes white.
    if (color.alpha() == 0)
        return {65535, 65535, 65535};
    const QColor rgb = color.toRgb();
    // The cast truncates: a component of 0.5 gives 32767.
    const auto channel = [](float component) { return uint16_t(double(component) * 65535.0); };
    return {channel(rgb.redF()), channel(rgb.greenF()), channel(rgb.blueF())};
}

} // namespace colorRegistryNSColorExt
