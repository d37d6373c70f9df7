#pragma once

#include <cstddef>

// The process's heap as the drawing code needs it. A new window's buffer and its page's cache are
// megabytes of fresh memory, and on a virtual machine the first touch of fresh pages costs more than the
// drawing that fills them. Big blocks kept in the heap, and touched once while the program waits, are
// reused warm.
namespace pf::ProcessHeap {

// Blocks below the largest images come from the heap and what is freed stays with the process, instead
// of being mapped and unmapped block by block. Call once, early; false where the allocator has no
// such settings (another C library, a sanitizer's allocator).
bool keepLargeBlocks();

// Touches `bytes` of heap memory and frees it, so that the next large blocks of this thread reuse pages
// already mapped. Capped; does nothing unless keepLargeBlocks() was called.
void warm(std::size_t bytes);

} // namespace pf::ProcessHeap
