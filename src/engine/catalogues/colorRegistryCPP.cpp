/*
 * Answers colour-code queries through static calls that fetch the shared colorRegistry each time
 * and forward to it, so callers hold no pointer. Without a registry the answers are a null name,
 * code 0 and swatch index 0.
 */
#include "engine/catalogues/colorRegistryCPP.h"

#include <limits>

#include "engine/catalogues/colorRegistry.h"

QString colorRegistryCPP::GetNameOfColorCode(uint8_t code)
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    return registry ? registry->nameForColorCode(code) : QString();
}

uint8_t colorRegistryCPP::SwatchIndexToColorCode(unsigned long index)
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    if (!registry)
        return 0;
    // An index beyond int is out of range like any other.
    const int clamped = index > unsigned(std::numeric_limits<int>::max()) ? -1 : int(index);
    return registry->colorCodeForSwatchIndex(clamped);
}

int colorRegistryCPP::ColorCodeToSwatchIndex(uint8_t code)
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    return registry ? registry->swatchIndexForColorCode(code) : 0;
}
