#pragma once

#include <memory>

#include <QCoreApplication>
#include <QPoint>
#include <QSize>

#include "document/mw_Document.h"
#include "model/dm_MWModel.h"
#include "platform/UndoManager.h"
#include "support/SampleProject.h"
#include "workspace/WorkspaceCommands.h"
#include "workspace/mw_WindowController.h"

namespace wstest {

// A document of empty pages with an empty undo history.
inline std::unique_ptr<mw_Document> emptyDocument(int panels = 2)
{
    auto document = std::make_unique<mw_Document>();
    document->setMwModel(pwtest::makeSampleProject(panels, 0), QStringLiteral("/projects/w.plwx"));
    return document;
}

// Ends the setup: what was registered so far is not undone by the test.
inline void forgetUndo(mw_Document& document)
{
    document.undoManager()->closeEventGroup();
    document.undoManager()->removeAllActions();
}

// A fill site on top of the panel, centred on `pivot` in panel coordinates (1/256 inch).
inline std::shared_ptr<mw_Site> addFill(mw_Panel& panel, QPointF pivot, QSize size = QSize(512, 256))
{
    Placement record = mw_Placement::defaultRecord();
    record.length = uint16_t(size.width());
    record.breadth = uint16_t(size.height());
    const QPointF legacy = panel.transformPointFromPanelToLegacyPanel(pivot);
    record.pivot = {int16_t(legacy.x()), int16_t(legacy.y())};
    auto site = mw_Site::siteWithParameters({mw_Site::kFill, 0, mw_Placement::create(record), {}});
    panel.insertSite(site, uint32_t(panel.sites().size()));
    return site;
}

// The document's editing window, shown at a fixed size and kept when it closes.
inline std::unique_ptr<mw_WindowController> showWindow(mw_Document& document, QSize size = {1000, 760})
{
    auto window = std::make_unique<mw_WindowController>(document, nullptr);
    addWindowCommands(*window, workspaceCommands());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(size);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

// The site's centre in panel coordinates.
inline QPointF centre(const mw_Panel& panel, const mw_Site& site)
{
    return panel.transformPointToPanelFromLegacyPanel(site.placement()->pivot());
}

} // namespace wstest
