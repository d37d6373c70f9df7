/*
 * Maps the global-memory calls onto the handle functions in mem and keeps no state of its own.
 * Locking and unlocking change one bit of the handle's state byte and leave the others alone.
 */
#include "foundation/GlobalMemory.h"

HGLOBAL GlobalAlloc(std::uint16_t /*flags*/, std::size_t size)
{
    return mem::newHandle(size);
}

void GlobalFree(HGLOBAL handle)
{
    mem::disposeHandle(handle);
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, std::size_t size)
{
    return mem::setHandleSize(handle, size) ? handle : nullptr;
}

char* GlobalLock(HGLOBAL handle)
{
    if (!handle)
        return nullptr;
    mem::setHandleState(handle, mem::handleState(handle) | mem::kLockedBit);
    return *handle;
}

void GlobalUnlock(HGLOBAL handle)
{
    mem::setHandleState(handle, mem::handleState(handle) & ~mem::kLockedBit);
}

std::size_t GlobalSize(HGLOBAL handle)
{
    return mem::handleSize(handle);
}

std::uint16_t GlobalFlags(HGLOBAL handle)
{
    // The signed 8-bit step extends the top bit: state 0x80 gives 0xFF80, while 0x40 gives 0x0040.
    return static_cast<std::uint16_t>(static_cast<std::int8_t>(mem::handleState(handle)));
}

void GlobalSetFlags(HGLOBAL handle, std::uint16_t flags)
{
    mem::setHandleState(handle, static_cast<std::uint8_t>(flags & 0xFF));
}
