// Registrations of the printing layer with the lower ones, made before main() runs. A start-up
// source of plumewick_app: every program that links it links this file's object.
#include "printing/mw_Drawer.h"
#include "printing/mw_PresetDocSettingsRegistry.h"
#include "printing/prn_PrintService.h"

namespace {

[[maybe_unused]] const bool sRegistered = [] {
    mw_Drawer::installAsPanelRenderer();
    mw_PresetDocSettingsRegistry::installAsPresetSource();
    prn_PrintService::installDefaultPrintSettings();
    return true;
}();

} // namespace
