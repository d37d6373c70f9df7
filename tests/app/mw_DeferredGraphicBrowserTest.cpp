#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "app/mw_DeferredGraphicBrowser.h"
#include "collections/brw_DescriptiveTextAttributes.h"
#include "collections/gg_GraphicsBrowserController.h"
#include "platform/UserDefaults.h"

namespace {

class DeferredGraphicBrowser : public ::testing::Test
{
protected:
    std::unique_ptr<mw_DeferredGraphicBrowser> makeStandIn()
    {
        return std::make_unique<mw_DeferredGraphicBrowser>(defaults, [this] {
            ++made;
            return std::make_unique<gg_GraphicsBrowserController>(&defaults);
        });
    }

    QTemporaryDir folder;
    pf::UserDefaults defaults{QDir(folder.path()).filePath(QStringLiteral("defaults.ini"))};
    int made = 0;
};

const QString kVisible = QString::fromLatin1(gg_GraphicsBrowserController::kPreferenceVisible);

} // namespace

TEST_F(DeferredGraphicBrowser, MakesTheBrowserWhenItFirstShowsAndPassesItsDoubleClicksOn)
{
    const auto browser = makeStandIn();
    QStringList heard;
    QObject::connect(browser.get(), &mw_GraphicBrowser::itemDoubleClicked,
                     [&heard](const QString& path) { heard << path; });
    // The captions' look is there for the project chooser before any browser is made.
    EXPECT_NE(brw_DescriptiveTextAttributes::getInstance(), nullptr);

    // What the document windows and the launch ask of a browser never shown makes none.
    EXPECT_FALSE(browser->isWindowVisible());
    browser->hideWindow();
    browser->selectItemWithItemPath(QStringLiteral("/nowhere/Leaf.svg"));
    browser->showOrHideWindowIfNeed();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(browser->made(), nullptr);

    browser->showOrHideWindow();
    ASSERT_NE(browser->made(), nullptr);
    EXPECT_TRUE(browser->isWindowVisible());
    EXPECT_TRUE(defaults.boolValue(kVisible));
    emit browser->made()->documentFace().itemDoubleClicked(QStringLiteral("/clip art/Leaf.svg"));
    EXPECT_EQ(heard, QStringList{QStringLiteral("/clip art/Leaf.svg")});

    browser->hideWindow();
    EXPECT_FALSE(browser->isWindowVisible());
    browser->showWindow();
    // The window is already showing, so the toggle hides it. Made stays 1: hiding keeps the
    // browser for reuse.
    browser->showOrHideWindow();
    EXPECT_FALSE(browser->isWindowVisible());
    EXPECT_EQ(made, 1);
}

TEST_F(DeferredGraphicBrowser, ShowsAtLaunchOnlyWhenItShowedAtTheLastQuit)
{
    // The three states are never saved, hidden and shown. A value never saved counts as hidden,
    // hence value_or(false) below.
    for (const std::optional<bool> saved :
         {std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true)}) {
        SCOPED_TRACE(saved ? (*saved ? "shown" : "hidden") : "never saved");
        if (saved)
            defaults.setValue(kVisible, *saved);
        else
            defaults.remove(kVisible);
        // The fixture lives through the whole loop, so the count starts again for each state.
        made = 0;
        const auto browser = makeStandIn();
        browser->showOrHideWindowIfNeed();
        const bool shows = saved.value_or(false);
        EXPECT_EQ(made, shows ? 1 : 0);
        EXPECT_EQ(browser->isWindowVisible(), shows);
    }
}
