#pragma once

#include <cstddef>
#include <cstdint>

// The stretch of an envelope that a vector shape's content uses. Spans are in units where 0x8000 is 1.0.
struct MappingRange
{
    uint16_t horizontalStart = 0;
    uint16_t verticalOffset = 0;
    uint16_t horizontalSpan = 0x8000;
    uint16_t verticalSpan = 0x8000;

    friend bool operator==(const MappingRange&, const MappingRange&) = default;
};

static_assert(sizeof(MappingRange) == 8);
static_assert(offsetof(MappingRange, horizontalStart) == 0 && offsetof(MappingRange, verticalOffset) == 2 &&
              offsetof(MappingRange, horizontalSpan) == 4 && offsetof(MappingRange, verticalSpan) == 6);
