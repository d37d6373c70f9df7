#pragma once

#include <cstddef>
#include <cstdint>

// The relocatable memory underneath the global-memory functions and the scope owners.
//
// A handle is the address of a block's data pointer: it stays valid while the bytes move on a
// resize. Each handle carries a state byte whose top bit marks it locked; there are no lock counts.
// A locked block never moves, so it cannot grow until it is unlocked. Every block is zero-filled
// when made or grown, so no stale memory ever shows through.
namespace mem {

using Handle = char**;

// Error codes the scope owners raise (as a short).
constexpr short kMemFullErr = -108;
constexpr short kNilHandleErr = -109;
constexpr short kResNotFound = -192;

constexpr std::uint8_t kLockedBit = 0x80;
constexpr std::uint8_t kPurgeableBit = 0x40;
constexpr std::uint8_t kResourceBit = 0x20;

// Block sizes are signed 32-bit quantities; larger requests fail as memory full.
constexpr std::size_t kMaxBlockSize = 0x7FFFFFFF;

// Null when the memory cannot be had.
[[nodiscard]] Handle newHandle(std::size_t size);
// A null handle is ignored.
void disposeHandle(Handle handle);
// 0 for a null handle.
std::size_t handleSize(Handle handle);
// False, with the block untouched, when the memory cannot be had, when a locked block would have to
// move, or for a null handle.
[[nodiscard]] bool setHandleSize(Handle handle, std::size_t size);
// A new handle with a copy of the bytes (unlocked); null for a null handle or when memory is short.
[[nodiscard]] Handle duplicateHandle(Handle handle);
// 0 for a null handle.
std::uint8_t handleState(Handle handle);
// A null handle is ignored.
void setHandleState(Handle handle, std::uint8_t state);

// Non-relocatable blocks that know their size.
[[nodiscard]] char* newPointer(std::size_t size);
void disposePointer(char* pointer);
std::size_t pointerSize(const char* pointer);
// Null for a null pointer or when memory is short.
[[nodiscard]] char* duplicatePointer(const char* pointer);

} // namespace mem
