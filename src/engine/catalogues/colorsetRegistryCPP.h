#pragma once

#include <cstdint>

#include <QString>

// The colour-set catalogue's face for the document writer.
class colorsetRegistryCPP
{
public:
    // The set's name; null without a catalogue or without a name.
    static QString GetColorsetName(uint16_t colorsetID);
};
