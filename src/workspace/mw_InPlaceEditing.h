#pragma once

#include <functional>
#include <memory>

#include "platform/Services.h"

class mw_Site;
class mw_EditorHost;

// How the document window starts its in-place editors. The editors live in a layer above the window;
// they install a starter per kind at start-up, and the window's edit commands call it.
namespace mw_InPlaceEditing {

enum class Editor
{
    BodyText,
    CalendarStyle,
    BasicShape,
    PhotoFrame,
};

// The starter of each kind: starts the editor over the site in the window; false when it could not start.
using StarterSignature = bool(mw_EditorHost& window, const std::shared_ptr<mw_Site>& site);
PF_FUNCTION_SERVICE(mw_InPlaceEditing, BodyTextStarter, StarterSignature);
PF_FUNCTION_SERVICE(mw_InPlaceEditing, CalendarStyleStarter, StarterSignature);
PF_FUNCTION_SERVICE(mw_InPlaceEditing, BasicShapeStarter, StarterSignature);
PF_FUNCTION_SERVICE(mw_InPlaceEditing, PhotoFrameStarter, StarterSignature);

[[nodiscard]] bool hasStarter(Editor editor);
// False (reported) when no starter is registered for the kind or it failed.
bool start(Editor editor, mw_EditorHost& window, const std::shared_ptr<mw_Site>& site);

} // namespace mw_InPlaceEditing
