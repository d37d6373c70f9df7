#pragma once

#include <functional>

#include <QString>

#include "platform/Services.h"

namespace pf {

// Opens anchors of the application's help. Dialogs of any layer ask here; the application installs
// the viewer at start-up. Main thread only.
namespace HelpManager {

// The viewer, a service the application installs.
PF_FUNCTION_SERVICE(pf::HelpManager, Viewer, void(const QString& anchor));

// Shows the anchor; false when no viewer is installed or the anchor is empty.
bool openHelpAnchor(const QString& anchor);

} // namespace HelpManager

} // namespace pf
