/*
 * Passes browser calls on to callbacks held by one shared link; where a callback is not set, an
 * error is reported and nothing else happens.
 */
#include "document/mw_GraphicBrowserLink.h"

#include "foundation/CReportError.h"

mw_GraphicBrowserLink& mw_GraphicBrowserLink::shared()
{
    // Built at the first call, then the same object for every caller.
    static mw_GraphicBrowserLink link;
    return link;
}

void mw_GraphicBrowserLink::showWindow() const
{
    if (mBrowser.showWindow)
        mBrowser.showWindow();
    else
        CReportError::ReportError(__FILE__, __LINE__);
}

void mw_GraphicBrowserLink::hideWindow() const
{
    if (mBrowser.hideWindow)
        mBrowser.hideWindow();
    else
        CReportError::ReportError(__FILE__, __LINE__);
}

void mw_GraphicBrowserLink::selectItemWithItemPath(const QString& path) const
{
    if (mBrowser.selectItemWithItemPath)
        mBrowser.selectItemWithItemPath(path);
    else
        CReportError::ReportError(__FILE__, __LINE__);
}
