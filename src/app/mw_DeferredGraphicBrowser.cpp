/*
 * Forwards calls to a browser controller that the factory builds the first time it has to show.
 * The showing calls go through browser(), which builds it if needed; hiding, selecting and the
 * visibility query test mBrowser instead and leave an unbuilt browser unbuilt.
 */
#include "app/mw_DeferredGraphicBrowser.h"

#include <utility>

#include "collections/brw_DescriptiveTextAttributes.h"
#include "collections/gg_GraphicsBrowserController.h"

mw_DeferredGraphicBrowser::mw_DeferredGraphicBrowser(pf::UserDefaults& defaults, Factory make,
                                                     QObject* parent)
    : mw_GraphicBrowser(parent), mDefaults(defaults), mMake(std::move(make))
{
    // The captions' look the browser installs while it lives: the project chooser's cells read it too.
    brw_DescriptiveTextAttributes::setInstance(std::make_shared<brw_DescriptiveTextAttributes>());
}

mw_DeferredGraphicBrowser::~mw_DeferredGraphicBrowser()
{
    // Destroyed before the shared attributes are withdrawn, so they stay installed for the
    // browser's whole life.
    mBrowser.reset();
    brw_DescriptiveTextAttributes::setInstance(nullptr);
}

gg_GraphicsBrowserController& mw_DeferredGraphicBrowser::browser()
{
    if (!mBrowser) {
        mBrowser = mMake();
        // Signal to signal: listeners connected to this object before the browser existed receive
        // its double clicks too.
        connect(&mBrowser->documentFace(), &mw_GraphicBrowser::itemDoubleClicked, this,
                &mw_GraphicBrowser::itemDoubleClicked);
    }
    return *mBrowser;
}

void mw_DeferredGraphicBrowser::showWindow()
{
    browser().showWindow();
}

void mw_DeferredGraphicBrowser::hideWindow()
{
    if (mBrowser)
        mBrowser->hideWindow();
}

void mw_DeferredGraphicBrowser::selectItemWithItemPath(const QString& path)
{
    // A browser never shown has no items to select.
    if (mBrowser)
        mBrowser->selectItemWithItemPath(path);
}

void mw_DeferredGraphicBrowser::showOrHideWindow()
{
    browser().showOrHideWindow();
}

void mw_DeferredGraphicBrowser::showOrHideWindowIfNeed()
{
    // Without a browser the saved preference decides, so a launch that keeps it hidden builds
    // nothing.
    if (mBrowser || gg_GraphicsBrowserController::showsAtLaunch(mDefaults))
        browser().showOrHideWindowIfNeed();
}

bool mw_DeferredGraphicBrowser::isWindowVisible() const
{
    return mBrowser && mBrowser->isWindowVisible();
}
