#pragma once

#include <cstdint>

#include <QColor>

#include "engine/catalogues/RGBColor.h"

// Conversions between colour codes and interface colours. Code 0 is fully transparent, and a fully
// transparent colour is code 0.
namespace colorRegistryNSColorExt {

QColor colorFromDapColor(uint8_t code);
QColor colorFromRGBColor(RGBColor rgb);
uint8_t dapColor(const QColor& color);
RGBColor rgbColor(const QColor& color);

} // namespace colorRegistryNSColorExt
