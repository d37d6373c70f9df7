// Registrations of the document layer, made before main() runs. This file is an interface source of
// plumewick_app: every program that links the library compiles it into its own objects, so the static
// linker cannot drop it.
#include "document/mw_SiteKinds.h"

namespace {

[[maybe_unused]] const bool sDocumentRegistered = [] {
    mw_SiteKinds::install();
    return true;
}();

} // namespace
