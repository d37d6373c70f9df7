#pragma once

#include <cstdint>

#include "foundation/SHGlobal.h"

// Owns its handle and frees it when destroyed.
class SNewHGlobal : public SHGlobal
{
public:
    // A new zero-filled handle of that size; when the memory cannot be had the failure is reported
    // and the handle stays null (nothing is raised).
    SNewHGlobal(std::uint16_t flags, std::uint32_t size);
    // Takes the handle over.
    explicit SNewHGlobal(HGLOBAL handle) : SHGlobal(handle) {}
    ~SNewHGlobal() override;
};
