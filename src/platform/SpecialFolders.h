#pragma once

#include <QString>

namespace pf {

// The user's well-known folders. Each returns an absolute path, or empty when the system names none.
namespace SpecialFolders {

// createIfMissing makes the folder (and its parents) when it does not exist yet.
QString documents(bool createIfMissing = false);
QString pictures(bool createIfMissing = false);
QString caches(bool createIfMissing = false);
// The system's per-user temporary folder.
QString temporary();

} // namespace SpecialFolders

} // namespace pf
