// Registrations of the upper folders of plumewick_core with the lower ones, made before main() runs.
// A start-up source of plumewick_core (pw_add_startup_sources): every program that links the library
// links this file's object, so the static linker cannot drop it.
#include <QtPlugin>

#include "model/dm_EnginePanelRenderer.h"
#include "model/dm_GraphicSource.h"
#include "model/dm_PanelRenderer.h"
#include "persistence/ds_NativeForms.h"
#include "persistence/ds_SiteGraphicSource.h"
#include "persistence/legacy/ds_LegacyForms.h"

// JPEG 2000 for Qt's image readers and writers, and the guard before their PNG reader (src/platform).
Q_IMPORT_PLUGIN(Jpeg2000ImagePlugin)
Q_IMPORT_PLUGIN(PngGuardPlugin)

namespace {

[[maybe_unused]] const bool sRegistered = [] {
    ds_NativeForms::Install();
    pf::Service<dm_GraphicSource::Installation>::install(&ds_SiteGraphicSource::Instance());
    // Unless the printing layer installed its off-screen renderer first.
    if (!dm_PanelRenderer::Installed())
        pf::Service<dm_PanelRenderer::Installation>::install(&dm_EnginePanelRenderer::Instance());
    ds_LegacyForms::Install();
    return true;
}();

} // namespace
