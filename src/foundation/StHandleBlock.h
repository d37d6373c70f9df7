#pragma once

#include <cstddef>

#include "foundation/GlobalMemory.h"
#include "foundation/StBlockOwner.h"

// Scope owner of a memory handle, for readers that build a buffer and hand it on with Release().
class StHandleBlock : public StBlockOwner<HGLOBAL, &mem::disposeHandle, &mem::duplicateHandle>
{
public:
    // A new handle of that size; a failure raises memory full when throwFail is set, else leaves the
    // block empty. There is no separate temporary memory here, so the fallback flag changes nothing.
    explicit StHandleBlock(std::size_t size, bool throwFail = true, bool tryTempMem = true);
    explicit StHandleBlock(HGLOBAL handle, bool isOwner = true) : StBlockOwner(handle, isOwner) {}

    // Handles here never come from a resource file.
    bool IsAResource() const { return false; }
    // A new handle with a copy of the bytes, owned by the caller; null for an empty block.
    HGLOBAL GetCopy() const { return Duplicate(Get()); }
};
