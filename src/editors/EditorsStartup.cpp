// Registrations of the editors, made before main() runs: the document window starts its in-place
// editors through these. A start-up source of plumewick_app (pw_add_startup_sources): every program
// that links the library links this file's object, so the static linker cannot drop it.
#include "document/mw_SiteBasicShape.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SitePhotoFrame.h"
#include "editors/mw_BasicShapeEditor.h"
#include "editors/mw_BodyTextEditor.h"
#include "editors/mw_CalendarStyleEditor.h"
#include "editors/mw_PhotoFrameEditor.h"
#include "workspace/mw_InPlaceEditing.h"
#include "workspace/mw_EditorHost.h"

namespace {

// Makes a text editor of the kind over the site and activates it; the window becomes its parent.
template <class Editor>
bool startTextEditor(mw_EditorHost& window, const std::shared_ptr<mw_Site>& site)
{
    auto text = std::dynamic_pointer_cast<mw_SiteBodyText>(site);
    if (!text)
        return false;
    auto* editor = new Editor(window.document(), std::move(text), window.hostWindow());
    if (editor->activateInView(&window))
        return true;
    delete editor;
    return false;
}

bool startPhotoFrameEditor(mw_EditorHost& window, const std::shared_ptr<mw_Site>& site)
{
    auto frame = std::dynamic_pointer_cast<mw_SitePhotoFrame>(site);
    if (!frame)
        return false;
    auto* editor = new mw_PhotoFrameEditor(window.document(), std::move(frame), window.hostWindow());
    if (editor->activateInView(&window))
        return true;
    delete editor;
    return false;
}

bool startBasicShapeEditor(mw_EditorHost& window, const std::shared_ptr<mw_Site>& site)
{
    auto shape = std::dynamic_pointer_cast<mw_SiteBasicShape>(site);
    if (!shape)
        return false;
    auto* editor = new mw_BasicShapeEditor(window.document(), std::move(shape), window.hostWindow());
    if (editor->activateInView(&window))
        return true;
    delete editor;
    return false;
}

[[maybe_unused]] const bool sEditorsRegistered = [] {
    using namespace mw_InPlaceEditing;
    pf::Service<BodyTextStarter>::install(startTextEditor<mw_BodyTextEditor>);
    pf::Service<CalendarStyleStarter>::install(startTextEditor<mw_CalendarStyleEditor>);
    pf::Service<PhotoFrameStarter>::install(startPhotoFrameEditor);
    pf::Service<BasicShapeStarter>::install(startBasicShapeEditor);
    return true;
}();

} // namespace
