#pragma once

#include <QString>

#include "JourneyDriver.h"
#include "app/wc_RolloverButton.h"
#include "app/wc_WelcomeWindow.h"
#include "collections/cp_BrowseItem.h"
#include "collections/cp_ChooseProjectsController.h"

namespace pwtest {

// The Welcome window's button that sends `action`; null while the window is not shown.
inline wc_RolloverButton* welcomeButton(const char* action)
{
    auto* welcome = visibleWindow<wc_WelcomeWindow>();
    if (!welcome)
        return nullptr;
    for (auto* button : welcome->findChildren<wc_RolloverButton*>()) {
        if (button->property("onclick").toString() == QLatin1String(action))
            return button;
    }
    return nullptr;
}

// The row of the project chooser's item with that title, or -1.
inline int rowOfTitle(const cp_ChooseProjectsController& chooser, const QString& title)
{
    const auto& items = chooser.items();
    for (int row = 0; row < items.size(); ++row) {
        if (items[row]->imageTitle() == title)
            return row;
    }
    return -1;
}

} // namespace pwtest
