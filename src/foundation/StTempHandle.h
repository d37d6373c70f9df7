#pragma once

#include "foundation/StHandleBlock.h"

// A handle block for short-lived buffers; there is one pool of memory here, so it is an ordinary block.
class StTempHandle : public StHandleBlock
{
public:
    explicit StTempHandle(std::size_t size, bool throwFail = true) : StHandleBlock(size, throwFail, false) {}
};
