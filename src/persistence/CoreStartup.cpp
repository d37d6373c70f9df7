// Registrations of the upper folders of plumewick_core with the lower ones, made before main() runs.
// This file is an interface source of plumewick_core: every program that links the library compiles it
// into its own objects, so the static linker cannot drop it.
#include "persistence/ds_NativeForms.h"
#include "persistence/legacy/ds_LegacyForms.h"

namespace {

[[maybe_unused]] const bool sRegistered = [] {
    ds_NativeForms::Install();
    ds_LegacyForms::Install();
    return true;
}();

} // namespace
