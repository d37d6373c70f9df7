#pragma once

#include <cstdint>

#include <QString>

// The catalogue's face for the document model and the file formats; neutral answers without a
// catalogue.
class colorRegistryCPP
{
public:
    static QString GetNameOfColorCode(uint8_t code);
    static uint8_t SwatchIndexToColorCode(unsigned long index);
    static int ColorCodeToSwatchIndex(uint8_t code);
};
