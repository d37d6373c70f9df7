// Registrations of the export layer with the lower ones, made before main() runs. A start-up source
// of plumewick_app: every program that links it links this file's object.
#include "export/ui_JPEGExportCommands.h"

namespace {

[[maybe_unused]] const bool sExportRegistered = [] {
    ui_JPEGExportCommands::install();
    return true;
}();

} // namespace
