#pragma once

#include "foundation/StPointerBlock.h"

// A pointer block whose bytes start zero-filled.
class StClearPointerBlock : public StPointerBlock
{
public:
    explicit StClearPointerBlock(std::size_t size, bool throwFail = true)
        : StPointerBlock(size, throwFail, true)
    {}
};
