/*
 * Saves the state; a throwing constructor skips the destructor's restore.
 */
#include "foundation/StHandleState.h"

StHandleState::StHandleState(HGLOBAL handle) : mHandle(handle), mState(mem::handleState(handle))
{
    if (!handle)
        throw mem::kNilHandleErr;
}
