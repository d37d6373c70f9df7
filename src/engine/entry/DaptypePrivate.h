#pragma once

#include <cstdint>

// The engine-wide state behind the entry points (main thread only; the engine is not re-entrant).
namespace DaptypePrivate {

// The result of the entry point in progress: cleared on entry, returned on exit.
extern uint16_t theResult;
// Engine openings not yet closed.
extern int16_t invocationCount;

} // namespace DaptypePrivate

// The frame of every entry point: DaptypeEnter clears the result, the inner operation stores its
// result, DaptypeExit returns it.
uint16_t DaptypeEnter();
uint16_t DaptypeExit();
// Returns 768.
uint16_t DaptypeOpen();
uint16_t DaptypeClose();
// Stores a non-zero inner result as the entry point's result; returns the result in force.
uint16_t DaptypeSetResult(uint16_t result);
