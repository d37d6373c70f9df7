#pragma once

#include "foundation/StHandleBlock.h"

// A handle block whose bytes start zero-filled.
class StClearHandleBlock : public StHandleBlock
{
public:
    explicit StClearHandleBlock(std::size_t size, bool throwFail = true)
        : StHandleBlock(size, throwFail, false)
    {}
};
