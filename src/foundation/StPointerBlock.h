#pragma once

#include <cstddef>

#include "foundation/MemoryBlocks.h"
#include "foundation/StBlockOwner.h"

// Scope owner of a non-relocatable block.
class StPointerBlock : public StBlockOwner<char*, &mem::disposePointer, &mem::duplicatePointer>
{
public:
    // A new block of that size (every block starts zero-filled, so clear changes nothing); a failure
    // raises memory full when throwFail is set, else leaves the block empty.
    explicit StPointerBlock(std::size_t size, bool throwFail = true, bool clear = false);
    explicit StPointerBlock(char* pointer, bool isOwner = true) : StBlockOwner(pointer, isOwner) {}

    // A new block with a copy of the bytes, owned by the caller; null for null.
    static char* CopyPointerBlock(char* pointer) { return Duplicate(pointer); }
};
