/*
 * Passes the new block through Allocated, which raises or accepts null.
 */
#include "foundation/StPointerBlock.h"

StPointerBlock::StPointerBlock(std::size_t size, bool throwFail, bool /*clear*/)
    : StBlockOwner(Allocated(mem::newPointer(size), throwFail))
{}
