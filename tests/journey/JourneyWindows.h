#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QString>
#include <QTreeView>

#include "JourneyDriver.h"
#include "JourneySteps.h"
#include "app/wc_RolloverButton.h"
#include "app/wc_WelcomeWindow.h"
#include "collections/cp_BrowseItem.h"
#include "collections/cp_BrowseView.h"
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

// A double click on the chooser's item with that title, its second click a moment after the first as a
// person's; `shoot` takes the chooser ("02-chooser") once the item is listed.
inline std::vector<JourneyDriver::Step> openChooserItemSteps(const QString& title,
                                                             std::function<void(QWidget*, const char*)> shoot)
{
    constexpr qint64 kSecondClickMs = 150;
    const auto firstClick = std::make_shared<QElapsedTimer>();
    const auto frame = [title] {
        auto* chooser = visibleWindow<cp_ChooseProjectsController>();
        return chooser->browseView().itemFrameAtIndex(rowOfTitle(*chooser, title)).center();
    };
    return {
        {"the chooser lists the project",
         [title] {
             auto* chooser = visibleWindow<cp_ChooseProjectsController>();
             return chooser && rowOfTitle(*chooser, title) >= 0;
         },
         [shoot, firstClick, frame] {
             auto* chooser = visibleWindow<cp_ChooseProjectsController>();
             shoot(chooser, "02-chooser");
             click(chooser->browseView().viewport(), frame());
             firstClick->start();
         }},
        {"the second click follows", [firstClick] { return firstClick->elapsed() >= kSecondClickMs; },
         [frame] {
             secondClick(visibleWindow<cp_ChooseProjectsController>()->browseView().viewport(), frame());
         }},
    };
}

// From the Welcome window through the project chooser to a new blank project: Start from Scratch, the
// category in the outline, a double click on the project type. `shoot` takes the Welcome window and the
// chooser ("01-welcome", "02-chooser").
inline std::vector<JourneyDriver::Step> newBlankProjectSteps(const QString& category, const QString& type,
                                                             std::function<void(QWidget*, const char*)> shoot)
{
    std::vector<JourneyDriver::Step> steps{
        {"the Welcome window shows", [] { return welcomeButton("onDesignFromScratch:") != nullptr; },
         [shoot] {
             shoot(visibleWindow<wc_WelcomeWindow>(), "01-welcome");
             welcomeButton("onDesignFromScratch:")->click();
         }},
        {"the project chooser shows the blanks",
         [] {
             auto* chooser = visibleWindow<cp_ChooseProjectsController>();
             return chooser && chooser->findChild<QTreeView*>();
         },
         [category] {
             auto* chooser = visibleWindow<cp_ChooseProjectsController>();
             auto* outline = chooser->findChild<QTreeView*>();
             QAbstractItemModel* model = outline->model();
             const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, category, 1,
                                                        Qt::MatchExactly | Qt::MatchRecursive);
             ASSERT_EQ(found.size(), 1);
             outline->scrollTo(found.front());
             click(outline->viewport(), outline->visualRect(found.front()).center());
         }},
    };
    for (JourneyDriver::Step& step : openChooserItemSteps(type, shoot))
        steps.push_back(std::move(step));
    return steps;
}

// From the Welcome window to a new project from a ready-made design: Use a Ready-Made Design, the words
// typed into the chooser's search field, a double click on the design with that title.
inline std::vector<JourneyDriver::Step>
readyMadeProjectSteps(const QString& search, const QString& title,
                      std::function<void(QWidget*, const char*)> shoot)
{
    std::vector<JourneyDriver::Step> steps{
        {"the Welcome window shows", [] { return welcomeButton("onUseReadyMade:") != nullptr; },
         [shoot] {
             shoot(visibleWindow<wc_WelcomeWindow>(), "01-welcome");
             welcomeButton("onUseReadyMade:")->click();
         }},
        {"the project chooser shows the designs",
         [] {
             auto* chooser = visibleWindow<cp_ChooseProjectsController>();
             return chooser && chooser->searchField().isVisible();
         },
         [search] {
             QLineEdit& field = visibleWindow<cp_ChooseProjectsController>()->searchField();
             field.setFocus();
             type(&field, search);
         }},
    };
    for (JourneyDriver::Step& step : openChooserItemSteps(title, shoot))
        steps.push_back(std::move(step));
    return steps;
}

} // namespace pwtest
