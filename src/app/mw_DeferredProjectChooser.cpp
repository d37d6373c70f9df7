/*
 * Builds the project chooser through the factory on the first setter or show call, then passes
 * calls on to it. The setters build it too, so a setting made before the first show reaches the
 * real chooser.
 */
#include "app/mw_DeferredProjectChooser.h"

#include <utility>

mw_DeferredProjectChooser::mw_DeferredProjectChooser(Factory make) : mMake(std::move(make)) {}

mw_DeferredProjectChooser::~mw_DeferredProjectChooser() = default;

mw_ProjectChooser& mw_DeferredProjectChooser::chooser()
{
    // The factory has to return a chooser, as the result is dereferenced at once.
    if (!mChooser)
        mChooser = mMake();
    return *mChooser;
}

void mw_DeferredProjectChooser::setRootCollection(Collection collection)
{
    chooser().setRootCollection(collection);
}

void mw_DeferredProjectChooser::setShowItemTitles(bool show)
{
    chooser().setShowItemTitles(show);
}

void mw_DeferredProjectChooser::showWindow()
{
    chooser().showWindow();
}

QUrl mw_DeferredProjectChooser::selectedItemUrl() const
{
    // Nothing can be selected in a chooser that was never shown.
    return mChooser ? mChooser->selectedItemUrl() : QUrl();
}

void mw_DeferredProjectChooser::hideChooseProject()
{
    if (mChooser)
        mChooser->hideChooseProject();
}
