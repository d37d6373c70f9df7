/*
 * Maps each editor kind to the function service that starts it, and runs that service for a site.
 * Both public functions go through the same lookup, so they agree on what is installed.
 */
#include "workspace/mw_InPlaceEditing.h"

#include "foundation/CReportError.h"

namespace mw_InPlaceEditing {

namespace {

const std::function<StarterSignature>& starter(Editor editor)
{
    switch (editor) {
    case Editor::BodyText:
        return pf::service<BodyTextStarter>();
    case Editor::CalendarStyle:
        return pf::service<CalendarStyleStarter>();
    case Editor::BasicShape:
        return pf::service<BasicShapeStarter>();
    case Editor::PhotoFrame:
        break;
    }
    return pf::service<PhotoFrameStarter>();
}

} // namespace

bool hasStarter(Editor editor)
{
    return static_cast<bool>(starter(editor));
}

bool start(Editor editor, mw_EditorHost& window, const std::shared_ptr<mw_Site>& site)
{
    const auto& run = starter(editor);
    // The order matters: calling an empty std::function would throw, so it is tested first.
    if (!run || !site || !run(window, site)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return true;
}

} // namespace mw_InPlaceEditing
