// Registrations of the collections, made before main() runs. A start-up source of plumewick_app
// (pw_add_startup_sources): every program that links the library links this file's object, so the
// static linker cannot drop it.
#include "collections/col_GraphicRegistry.h"
#include "collections/col_GraphicRegistryCPP.h"
#include "document/mw_Site.h"
#include "document/mw_SitePhotoFrame.h"

namespace {

[[maybe_unused]] const bool sCollectionsRegistered = [] {
    pf::Service<mw_SitePhotoFrame::DefaultFramePath>::install(
        [] { return col_GraphicRegistry::sharedRegistry().defaultPhotoFramePath(); });
    pf::Service<mw_Site::PlaceholderImageCheck>::install(
        [](SSite& site) { return col_GraphicRegistryCPP::IsPlaceholderImageForSite(site); });
    return true;
}();

} // namespace
