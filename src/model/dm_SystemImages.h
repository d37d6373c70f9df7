#pragma once

#include "engine/graphics/mw_Graphic.h"

// The program's built-in pictures, as graphic data like any graphic file's.
class dm_SystemImages
{
public:
    enum Number : int
    {
        kEmptyPhoto = 0, // what a photo frame without a photo shows
    };

    // The picture of the number; empty (reported) for a number that has none.
    [[nodiscard]] static mw_Graphic::ImageData ImageOfSystem(int number);
};
