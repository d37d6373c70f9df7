#include "platform/HelpManager.h"

namespace pf::HelpManager {

namespace {

Viewer& installed()
{
    static Viewer viewer;
    return viewer;
}

} // namespace

void install(Viewer viewer)
{
    installed() = std::move(viewer);
}

bool openHelpAnchor(const QString& anchor)
{
    if (anchor.isEmpty() || !installed())
        return false;
    installed()(anchor);
    return true;
}

} // namespace pf::HelpManager
