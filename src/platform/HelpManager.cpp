#include "platform/HelpManager.h"

namespace pf::HelpManager {

bool openHelpAnchor(const QString& anchor)
{
    const auto& viewer = service<Viewer>();
    if (anchor.isEmpty() || !viewer)
        return false;
    viewer(anchor);
    return true;
}

} // namespace pf::HelpManager
