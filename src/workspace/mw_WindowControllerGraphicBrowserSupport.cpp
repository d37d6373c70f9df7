#include "workspace/mw_WindowControllerGraphicBrowserSupport.h"

#include <QEvent>

#include "document/mw_Document.h"
#include "document/mw_GraphicBrowser.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteGraphic.h"
#include "foundation/CReportError.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_WindowControllerDragDropSupport.h"

namespace {

// The one window support that receives the browser's double clicks.
QPointer<mw_WindowControllerGraphicBrowserSupport>& listener()
{
    static QPointer<mw_WindowControllerGraphicBrowserSupport> current;
    return current;
}

} // namespace

mw_WindowControllerGraphicBrowserSupport::mw_WindowControllerGraphicBrowserSupport(
    mw_WindowController& controller, mw_WindowControllerDragDropSupport& dragDrop)
    : QObject(&controller), mController(controller), mDragDrop(dragDrop)
{
    controller.installEventFilter(this);
    if (controller.isActiveWindow())
        startListenToGraphicsBrowser();
}

mw_WindowControllerGraphicBrowserSupport::~mw_WindowControllerGraphicBrowserSupport()
{
    stopListenToGraphicBrowser();
}

void mw_WindowControllerGraphicBrowserSupport::startListenToGraphicsBrowser()
{
    if (listener() && listener() != this)
        listener()->stopListenToGraphicBrowser();
    listener() = this;
    mw_GraphicBrowser* browser = mw_GraphicBrowser::shared();
    if (browser == mBrowser && mConnection)
        return;
    disconnect(mConnection);
    mBrowser = browser;
    if (browser)
        mConnection = connect(browser, &mw_GraphicBrowser::itemDoubleClicked, this,
                              [this](const QString& path) { onGraphicBrowserDoubleClick(mBrowser, path); });
}

void mw_WindowControllerGraphicBrowserSupport::stopListenToGraphicBrowser()
{
    disconnect(mConnection);
    mConnection = {};
    mBrowser = nullptr;
    if (listener() == this)
        listener() = nullptr;
}

bool mw_WindowControllerGraphicBrowserSupport::isListening() const
{
    return listener() == this && bool(mConnection);
}

bool mw_WindowControllerGraphicBrowserSupport::eventFilter(QObject* watched, QEvent* event)
{
    // The browser's window becoming active does not end listening: the last document window keeps it.
    if (watched == &mController && event->type() == QEvent::WindowActivate)
        startListenToGraphicsBrowser();
    return QObject::eventFilter(watched, event);
}

bool mw_WindowControllerGraphicBrowserSupport::onGraphicBrowserDoubleClick(mw_GraphicBrowser* browser,
                                                                           const QString& itemPath)
{
    const mw_SiteList selected = mController.selection().selectedSites();
    if (selected.size() >= 2)
        return false;
    if (itemPath.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    bool changed = false;
    if (!selected.empty() && selected.front()->siteType() == mw_Site::kGraphic) {
        changed = mDragDrop.replaceSiteWithFile(selected.front(), itemPath);
    } else {
        const std::shared_ptr<mw_Site> site = mw_SiteGraphic::graphicSiteWithFile(itemPath);
        const std::shared_ptr<mw_Panel> panel = mController.currentPanel();
        if (!site || !panel) {
            CReportError::ReportError(__FILE__, __LINE__);
            return false;
        }
        mw_WindowControllerDragDropSupport::placeOnPage(*site->placement(), panel->placement().size());
        mController.selection().performBracketed("Insert Graphic",
                                                 [&] { mController.selection().sites().addObject(site); });
        changed = true;
    }
    if (browser)
        browser->hideWindow();
    return changed;
}
