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

// Makes an editor of the kind over a site of the kind it edits and activates it; the window becomes its
// parent.
template <class Editor, class Site>
bool startEditor(mw_EditorHost& window, const std::shared_ptr<mw_Site>& site)
{
    auto edited = std::dynamic_pointer_cast<Site>(site);
    if (!edited)
        return false;
    auto* editor = new Editor(window.document(), std::move(edited), window.hostWindow());
    if (editor->activateInView(&window))
        return true;
    delete editor;
    return false;
}

[[maybe_unused]] const bool sEditorsRegistered = [] {
    using namespace mw_InPlaceEditing;
    pf::Service<BodyTextStarter>::install(startEditor<mw_BodyTextEditor, mw_SiteBodyText>);
    pf::Service<CalendarStyleStarter>::install(startEditor<mw_CalendarStyleEditor, mw_SiteBodyText>);
    pf::Service<PhotoFrameStarter>::install(startEditor<mw_PhotoFrameEditor, mw_SitePhotoFrame>);
    pf::Service<BasicShapeStarter>::install(startEditor<mw_BasicShapeEditor, mw_SiteBasicShape>);
    return true;
}();

} // namespace
