#pragma once

#include "foundation/GlobalMemory.h"

// Keeps a handle locked for a scope. It locks only a handle that was unlocked and unlocks only what
// it locked, so an outer lock survives. A null handle raises the nil-handle error code.
class StHandleLocker
{
public:
    explicit StHandleLocker(HGLOBAL handle);
    ~StHandleLocker() { RestoreLockState(); }

    StHandleLocker(const StHandleLocker&) = delete;
    StHandleLocker& operator=(const StHandleLocker&) = delete;

    // Unlocks the handle now if this locker locked it.
    void RestoreLockState();
    // Restores the lock state early, forgets the handle and returns it.
    HGLOBAL Release();
    // Restores the current handle's lock state, then takes the new one as the constructor does.
    void Adopt(HGLOBAL handle);

private:
    void Take(HGLOBAL handle);

    HGLOBAL mHandle = nullptr;
    bool mLockedHere = false;
};
