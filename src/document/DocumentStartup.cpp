// Registrations of the document layer, made before main() runs. A start-up source of plumewick_app
// (pw_add_startup_sources): every program that links the library links this file's object, so the
// static linker cannot drop it.
#include "document/mw_SiteKinds.h"

namespace {

[[maybe_unused]] const bool sDocumentRegistered = [] {
    mw_SiteKinds::install();
    return true;
}();

} // namespace
