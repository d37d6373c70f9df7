/*
 * Locks a handle only if its state byte shows it unlocked, and remembers that for the matching
 * unlock.
 */
#include "foundation/StHandleLocker.h"

StHandleLocker::StHandleLocker(HGLOBAL handle)
{
    Take(handle);
}

void StHandleLocker::Take(HGLOBAL handle)
{
    if (!handle)
        throw mem::kNilHandleErr;
    mHandle = handle;
    mLockedHere = !(mem::handleState(handle) & mem::kLockedBit);
    if (mLockedHere)
        GlobalLock(handle);
}

void StHandleLocker::RestoreLockState()
{
    if (mLockedHere)
        GlobalUnlock(mHandle);
    mLockedHere = false;
}

HGLOBAL StHandleLocker::Release()
{
    RestoreLockState();
    HGLOBAL handle = mHandle;
    mHandle = nullptr;
    return handle;
}

void StHandleLocker::Adopt(HGLOBAL handle)
{
    // The old handle is let go first, so a null argument raises with the locker already empty.
    Release();
    Take(handle);
}
