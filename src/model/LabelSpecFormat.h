#pragma once

#include <cstddef>
#include <cstdint>

// Label-sheet geometry that a panel of a label project stores whole; other panels hold it zeroed.
// Margins, pitches and offsets are in layout units. The field order is part of the stored panel.
struct LabelSpecFormat
{
    uint16_t formatCat = 0;
    char formatName[64] = {};
    uint16_t numberAcross = 0;
    uint16_t numberDown = 0;
    uint16_t topMargin = 0;
    uint16_t bottomMargin = 0;
    uint16_t leftMargin = 0;
    uint16_t rightMargin = 0;
    uint16_t horizPitch = 0;
    uint16_t vertPitch = 0;
    uint16_t prXoffset = 0;
    uint16_t prYoffset = 0;
    uint16_t prHighRecNum = 0;
};

static_assert(sizeof(LabelSpecFormat) == 88);
static_assert(offsetof(LabelSpecFormat, formatName) == 2 && offsetof(LabelSpecFormat, numberAcross) == 66 &&
              offsetof(LabelSpecFormat, prHighRecNum) == 86);
