#pragma once

#include <cstdint>

#include "foundation/GlobalMemory.h"

// Saves a handle's state byte and restores it at the end of the scope. A null handle raises the
// nil-handle error code.
class StHandleState
{
public:
    explicit StHandleState(HGLOBAL handle);
    ~StHandleState() { mem::setHandleState(mHandle, mState); }

    StHandleState(const StHandleState&) = delete;
    StHandleState& operator=(const StHandleState&) = delete;

private:
    HGLOBAL mHandle;
    std::uint8_t mState;
};
