// Registrations of the export layer with the lower ones, made before main() runs. An interface source
// of plumewick_app: every program that links it compiles this file into its own objects.
#include "export/ui_JPEGPreviewOperator.h"

namespace {

[[maybe_unused]] const bool sExportRegistered = [] {
    ui_JPEGPreviewOperator::installDocumentService();
    return true;
}();

} // namespace
