#pragma once

#include "foundation/GlobalMemory.h"

// A memory handle passed around without ownership. SNewHGlobal adds ownership; HORef<SHGlobal>
// shares an owning one, deleting it through the virtual destructor.
class SHGlobal
{
public:
    explicit SHGlobal(HGLOBAL handle = nullptr) : mHandle(handle) {}
    virtual ~SHGlobal() { mHandle = nullptr; }

    SHGlobal(const SHGlobal&) = delete;
    SHGlobal& operator=(const SHGlobal&) = delete;

    // Callers hand an owned handle on by reading it and setting this to null.
    HGLOBAL mHandle;
};
