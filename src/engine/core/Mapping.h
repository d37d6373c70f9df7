#pragma once

#include <cstddef>

#include "engine/core/Rect.h"
#include "engine/core/Rotangle.h"

// Maps placements from a source frame into a destination frame (see Calclib::RotangleMap).
struct Mapping
{
    Rect source;
    Rotangle destination;

    friend bool operator==(const Mapping&, const Mapping&) = default;
};

static_assert(sizeof(Mapping) == 18);
static_assert(offsetof(Mapping, source) == 0 && offsetof(Mapping, destination) == 8);
