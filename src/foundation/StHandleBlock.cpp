/*
 * Passes the new handle through Allocated, which raises or accepts null.
 */
#include "foundation/StHandleBlock.h"

StHandleBlock::StHandleBlock(std::size_t size, bool throwFail, bool /*tryTempMem*/)
    : StBlockOwner(Allocated(mem::newHandle(size), throwFail))
{}
