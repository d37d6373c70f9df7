#pragma once

#include <QFunctionPointer>

namespace pf {

// The entry point of one of our modules that the program loads on first use. The module is looked for
// next to the program's libraries ("../lib/plumewick/<fileName>" from the program's folder, when there is
// an application object) and then at buildPath, the build tree's copy that tests and benchmarks use; the
// first file found decides. Null when no file is found or it does not load or lacks the entry. A loaded
// module is never unloaded.
QFunctionPointer resolveModuleEntry(const char* fileName, const char* buildPath, const char* entry);

} // namespace pf
