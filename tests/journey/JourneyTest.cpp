#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTreeView>

#include "JourneyDriver.h"
#include "app/PreferencesDefaultsKeys.h"
#include "app/mw_ProgramMain.h"
#include "app/mw_UserExperienceRegistry.h"
#include "app/wc_RolloverButton.h"
#include "app/wc_WelcomeWindow.h"
#include "collections/cp_BrowseItem.h"
#include "collections/cp_BrowseView.h"
#include "collections/cp_ChooseProjectsController.h"
#include "document/mw_Document.h"
#include "platform/UserDefaults.h"
#include "support/FakeDocumentInteraction.h"
#include "support/TestSupport.h"
#include "workspace/mw_WindowController.h"

namespace {

using pwtest::JourneyDriver;
using pwtest::visibleWindow;

void shoot(QWidget* window, const char* name)
{
    const QImage shot = window->grab().toImage();
    EXPECT_FALSE(shot.isNull()) << name;
    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("journey/%1.png").arg(QLatin1String(name)))))
        << name;
}

wc_RolloverButton* welcomeButton(const char* action)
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

int rowOfTitle(const cp_ChooseProjectsController& chooser, const QString& title)
{
    const auto& items = chooser.items();
    for (int row = 0; row < items.size(); ++row) {
        if (items[row]->imageTitle() == title)
            return row;
    }
    return -1;
}

// Runs the program with the given steps; returns its exit code.
int runJourney(JourneyDriver& driver, pwtest::FakeDocumentInteraction& interaction)
{
    mw_ProgramHooks hooks;
    hooks.interaction = &interaction;
    hooks.beforeLaunch = [] {
        // A person who already answered the usage question, with no update check over the network.
        pf::UserDefaults& defaults = pf::UserDefaults::standard();
        defaults.setValue(QString::fromLatin1(mw_UserExperienceRegistry::kUserExperienceRegistry), false);
        defaults.setValue(QString::fromLatin1(PreferencesDefaultsKeys::kPreferenceAutoCheckUpdateKey), false);
    };
    hooks.onLaunched = [&driver] { driver.start(); };
    char name[] = "plumewick";
    char* argv[] = {name, nullptr};
    return RunPlumewick(1, argv, hooks);
}

TEST(Journey, NewFoldedCardFromTheWelcomeWindow)
{
    pwtest::FakeDocumentInteraction interaction;
    JourneyDriver driver({
        {"the Welcome window shows", [] { return welcomeButton("onDesignFromScratch:") != nullptr; },
         [] {
             shoot(visibleWindow<wc_WelcomeWindow>(), "01-welcome");
             welcomeButton("onDesignFromScratch:")->click();
         }},
        {"the project chooser shows the blanks",
         [] {
             auto* chooser = visibleWindow<cp_ChooseProjectsController>();
             return chooser && chooser->findChild<QTreeView*>();
         },
         [] {
             auto* chooser = visibleWindow<cp_ChooseProjectsController>();
             auto* outline = chooser->findChild<QTreeView*>();
             QAbstractItemModel* model = outline->model();
             const QModelIndexList found =
                 model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("Greeting Cards"), 1,
                              Qt::MatchExactly | Qt::MatchRecursive);
             ASSERT_EQ(found.size(), 1);
             outline->scrollTo(found.front());
             pwtest::click(outline->viewport(), outline->visualRect(found.front()).center());
         }},
        {"the greeting cards list the folded card",
         [] {
             auto* chooser = visibleWindow<cp_ChooseProjectsController>();
             return chooser && rowOfTitle(*chooser, QStringLiteral("Folded Card")) >= 0;
         },
         [] {
             auto* chooser = visibleWindow<cp_ChooseProjectsController>();
             shoot(chooser, "02-chooser");
             cp_BrowseView& view = chooser->browseView();
             const int row = rowOfTitle(*chooser, QStringLiteral("Folded Card"));
             pwtest::doubleClick(view.viewport(), view.itemFrameAtIndex(row).center());
         }},
        {"the document window shows", [] { return visibleWindow<mw_WindowController>() != nullptr; },
         [] {
             auto* window = visibleWindow<mw_WindowController>();
             shoot(window, "03-document");
             EXPECT_TRUE(window->close());
         }},
        // Closing the last document window does not bring the Welcome window back yet (see the notes):
        // the journey ends the program once the window is gone.
        {"the document window closes", [] { return !visibleWindow<mw_WindowController>(); },
         [] { QCoreApplication::exit(0); }},
    });
    EXPECT_EQ(runJourney(driver, interaction), 0);
    EXPECT_TRUE(driver.failedStep().isEmpty()) << "waited in vain: " << driver.failedStep().toStdString();
    EXPECT_TRUE(driver.finished());
}

} // namespace
