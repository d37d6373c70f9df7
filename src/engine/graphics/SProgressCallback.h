#pragma once

#include <cstdint>

// Told when a long operation starts and ends. Borrowed by whoever reports to it, never owned.
class SProgressCallback
{
public:
    virtual ~SProgressCallback() = default;
    virtual void Begin(int32_t value, int32_t maximum) = 0;
    virtual void End() = 0;
};
