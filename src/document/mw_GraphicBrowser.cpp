/*
 * Hands out the installed clip-art browser, or null without one.
 */
#include "document/mw_GraphicBrowser.h"

mw_GraphicBrowser::~mw_GraphicBrowser() = default;

mw_GraphicBrowser* mw_GraphicBrowser::shared()
{
    return pf::service<Shared>().data();
}
