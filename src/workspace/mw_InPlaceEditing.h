#pragma once

#include <functional>
#include <memory>

class mw_Site;
class mw_WindowController;

// How the document window starts its in-place editors. The editors live in a layer above the window;
// they register a starter per kind at start-up, and the window's edit commands call it.
namespace mw_InPlaceEditing {

enum class Editor
{
    BodyText,
    CalendarStyle,
    BasicShape,
    PhotoFrame,
};

// Starts the editor over the site in the window; false when it could not start.
using Starter = std::function<bool(mw_WindowController& window, const std::shared_ptr<mw_Site>& site)>;

void setStarter(Editor editor, Starter starter);
[[nodiscard]] bool hasStarter(Editor editor);
// False (reported) when no starter is registered for the kind or it failed.
bool start(Editor editor, mw_WindowController& window, const std::shared_ptr<mw_Site>& site);

} // namespace mw_InPlaceEditing
