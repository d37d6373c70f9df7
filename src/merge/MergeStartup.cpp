// Registrations of the merge layer with the lower ones, made before main() runs. An interface source
// of plumewick_app: every program that links it compiles this file into its own objects.
#include "merge/mrg_MergeWizard.h"

namespace {

[[maybe_unused]] const bool sMergeRegistered = [] {
    mrg_MergeWizard::installDocumentService();
    return true;
}();

} // namespace
