#include "workspace/mw_InPlaceEditing.h"

#include <map>

#include "foundation/CReportError.h"

namespace mw_InPlaceEditing {

namespace {

std::map<Editor, Starter>& starters()
{
    static std::map<Editor, Starter> registered;
    return registered;
}

} // namespace

void setStarter(Editor editor, Starter starter)
{
    starters()[editor] = std::move(starter);
}

bool hasStarter(Editor editor)
{
    const auto found = starters().find(editor);
    return found != starters().end() && found->second;
}

bool start(Editor editor, mw_WindowController& window, const std::shared_ptr<mw_Site>& site)
{
    if (!hasStarter(editor) || !site || !starters()[editor](window, site)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return true;
}

} // namespace mw_InPlaceEditing
