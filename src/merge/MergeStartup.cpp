// Registrations of the merge layer with the lower ones, made before main() runs. A start-up source
// of plumewick_app: every program that links it links this file's object.
#include "merge/mrg_MergeWizard.h"

namespace {

[[maybe_unused]] const bool sMergeRegistered = [] {
    mrg_MergeWizard::installDocumentService();
    return true;
}();

} // namespace
