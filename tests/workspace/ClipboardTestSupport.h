#pragma once

#include <memory>

#include "document/DocumentTestSupport.h"
#include "document/mw_SiteGroup.h"
#include "model/SSiteGroup.h"
#include "model/mw_SiteFactory.h"
#include "platform/UndoManager.h"
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/mw_WindowController.h"

namespace wstest {

// An empty group site standing in the panel at `index` (members join with addSubsites).
inline std::shared_ptr<mw_SiteGroup> insertGroup(mw_Panel& panel, uint32_t index)
{
    HORef<SSite> model = mw_SiteFactory::ConstructGroupSite();
    Placement& record = model->GetSiteStruct().placement;
    record.length = 900;
    record.breadth = 300;
    record.pivot = {0, 0};
    record.xStretch = Placement::kUnitStretch;
    auto group = std::dynamic_pointer_cast<mw_SiteGroup>(mw_Site::siteWithSSiteRef(model));
    panel.insertSite(group, index);
    return group;
}

// A shown document window (no document controller) over the document.
inline std::unique_ptr<mw_WindowController> openWindow(mw_Document& document)
{
    auto window = showWindow(document, {900, 700});
    // The insert commands may live elsewhere: a plain text insert stands in when none answers.
    if (!window->targetFor(QStringLiteral("insertBodyText:"))) {
        mw_WindowController* w = window.get();
        static_cast<pf::Responder&>(*window).addAction(
            QStringLiteral("insertBodyText:"), [w](const QVariant&) {
                mw_SiteParameters parameters{mw_Site::kBodyText, 0, mw_Placement::create(), {}};
                parameters.extra.insert(QLatin1StringView(mw_SiteKeys::kSitePropertyTextKey),
                                        QStringLiteral("Text"));
                const auto site = mw_Site::siteWithParameters(parameters);
                w->selection().performBracketed("Insert Text",
                                                [&] { w->selection().sites().addObject(site); });
            });
    }
    return window;
}

} // namespace wstest
