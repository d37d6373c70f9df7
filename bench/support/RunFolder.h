#pragma once

#include <QTemporaryDir>

namespace benchrun {

// A folder for what a benchmark writes once for the whole run; it is removed as the program ends, though
// what was built in it may be kept to the end without being destroyed.
[[nodiscard]] inline const QTemporaryDir& runFolder()
{
    static const QTemporaryDir folder;
    return folder;
}

} // namespace benchrun
