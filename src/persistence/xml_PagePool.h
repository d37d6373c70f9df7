#pragma once

#include <cstddef>

#include "platform/Sanitizers.h"

// pugixml's memory, served from a pool of its node pages. A tree frees all its pages at once and the
// next one asks for as many again; handing back warm pages instead of returning them to the system
// saves the page faults that otherwise cost more than building the nodes. Installed once, before the
// first tree allocates; thread-safe.
class xml_PagePool
{
public:
    // Routes pugixml's allocations through the pool (idempotent).
    static void Install();

    // Pages kept for reuse at most; beyond them freed pages go back to the system.
    static constexpr std::size_t kMaxCachedPages = 256;

    // Whether freed pages are kept at all. Under AddressSanitizer every page goes back to the system, so
    // that a use of a freed tree is reported as such rather than landing in a page held for reuse.
#ifdef PW_ADDRESS_SANITIZER
    static constexpr bool kKeepsPages = false;
#else
    static constexpr bool kKeepsPages = true;
#endif

private:
    static void* Allocate(std::size_t size);
    static void Deallocate(void* memory);
};
