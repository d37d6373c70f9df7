/*
 * Passes the window's static entry points on to mw_WindowController, so that callers can make
 * windows without including the concrete class.
 */
#include "workspace/mw_DocumentWindow.h"

#include "workspace/mw_WindowController.h"

mw_DocumentWindow* mw_DocumentWindow::make(mw_Document& document, pf::DocumentController* controller)
{
    return mw_WindowController::make(document, controller);
}

void mw_DocumentWindow::prepare(pf::DocumentController* controller)
{
    mw_WindowController::prepare(controller);
}

void mw_DocumentWindow::warmMemory()
{
    mw_WindowController::warmMemoryForWindow();
}
