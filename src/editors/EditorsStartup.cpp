// Registrations of the editors, made before main() runs: the document window starts its in-place
// editors through these. This file is an interface source of plumewick_app: every program that links
// the library compiles it into its own objects, so the static linker cannot drop it.
#include "document/mw_SiteBodyText.h"
#include "editors/mw_BodyTextEditor.h"
#include "editors/mw_CalendarStyleEditor.h"
#include "workspace/mw_InPlaceEditing.h"
#include "workspace/mw_WindowController.h"

namespace {

// Makes a text editor of the kind over the site and activates it; the window becomes its parent.
template <class Editor>
bool startTextEditor(mw_WindowController& window, const std::shared_ptr<mw_Site>& site)
{
    auto text = std::dynamic_pointer_cast<mw_SiteBodyText>(site);
    if (!text)
        return false;
    auto* editor = new Editor(window.document(), std::move(text), &window);
    if (editor->activateInView(&window))
        return true;
    delete editor;
    return false;
}

[[maybe_unused]] const bool sEditorsRegistered = [] {
    mw_InPlaceEditing::setStarter(mw_InPlaceEditing::Editor::BodyText, startTextEditor<mw_BodyTextEditor>);
    mw_InPlaceEditing::setStarter(mw_InPlaceEditing::Editor::CalendarStyle,
                                  startTextEditor<mw_CalendarStyleEditor>);
    return true;
}();

} // namespace
