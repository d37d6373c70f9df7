#pragma once

#include <functional>

#include <QString>

namespace pf {

// Opens anchors of the application's help. Dialogs of any layer ask here; the application installs
// the viewer at start-up. Main thread only.
namespace HelpManager {

using Viewer = std::function<void(const QString& anchor)>;

// Replaces the viewer; an empty one removes it.
void install(Viewer viewer);
// Shows the anchor; false when no viewer is installed or the anchor is empty.
bool openHelpAnchor(const QString& anchor);

} // namespace HelpManager

} // namespace pf
