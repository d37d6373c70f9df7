#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/MemoryBlocks.h"

// Variable-size byte buffers addressed in the style of the classic 16-bit global-memory API. The
// state word is the handle's state byte sign-extended to 16 bits: a locked handle gives 0xFF80 or more.
using HGLOBAL = mem::Handle;

// A new zero-filled handle; null when the memory cannot be had. The flags are not used.
[[nodiscard]] HGLOBAL GlobalAlloc(std::uint16_t flags, std::size_t size);
// A null handle is ignored.
void GlobalFree(HGLOBAL handle);
// Resizes the block and returns the same handle; bytes added are zero. When the block cannot take
// the new size (memory short, or a locked block that would have to move), returns null and leaves
// the handle as it was, with its old size and bytes: the caller still owns it.
[[nodiscard]] HGLOBAL GlobalReAlloc(HGLOBAL handle, std::size_t size);
// Locks the handle and returns its bytes; null for a null handle.
char* GlobalLock(HGLOBAL handle);
// Clears the lock bit, however often the handle was locked; a null handle is ignored.
void GlobalUnlock(HGLOBAL handle);
// The size in bytes; 0 for a null handle.
std::size_t GlobalSize(HGLOBAL handle);
// The state word; 0 for a null handle.
std::uint16_t GlobalFlags(HGLOBAL handle);
// Sets the state byte from the low byte of the word; a null handle is ignored.
void GlobalSetFlags(HGLOBAL handle, std::uint16_t flags);
