#pragma once

#include "engine/core/APoint.h"

// Where a photo sits in its frame: moved by delta (1/256 inch), turned by rotate (radians) and scaled.
struct PhotoPlacement
{
    APoint delta;
    float rotate = 0.0f;
    float scale = 1.0f;

    friend bool operator==(const PhotoPlacement&, const PhotoPlacement&) = default;
};
