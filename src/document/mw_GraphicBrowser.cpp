#include "document/mw_GraphicBrowser.h"

#include <QPointer>

namespace {

QPointer<mw_GraphicBrowser>& installed()
{
    static QPointer<mw_GraphicBrowser> browser;
    return browser;
}

} // namespace

mw_GraphicBrowser::~mw_GraphicBrowser() = default;

mw_GraphicBrowser* mw_GraphicBrowser::shared()
{
    return installed().data();
}

void mw_GraphicBrowser::setShared(mw_GraphicBrowser* browser)
{
    installed() = browser;
}
