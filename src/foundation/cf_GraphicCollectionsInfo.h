#pragma once

#include <QString>

namespace pf {
class Bundle;
}

// The clip-art settings of the bundle's information dictionary. The collections' graphic registry
// answers its graphics path from here, and the file manager can ask without depending on it.
namespace cf_GraphicCollectionsInfo {

inline constexpr const char* kGraphicCollectionsInfoKey = "GraphicCollectionsInfo";
inline constexpr const char* kGraphicsKey = "Graphics";

// The absolute path of the clip-art content folder: the bundle's shared-support folder joined with
// the "Graphics" setting. No shared-support folder, no setting or no "Graphics" entry is reported and
// gives a null string.
QString GraphicsPath(const pf::Bundle& bundle);

} // namespace cf_GraphicCollectionsInfo
