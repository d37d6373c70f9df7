#pragma once

#include <functional>
#include <memory>

#include "document/mw_GraphicBrowser.h"

class gg_GraphicsBrowserController;

namespace pf {
class UserDefaults;
}

// Stands in for the clip-art browser and makes its window the first time it is asked to show: building
// the window and its views is a sizeable part of a launch that most often never opens the browser. The
// document windows listen to the stand-in; it passes on the browser's double clicks once there is one.
// Main thread only.
class mw_DeferredGraphicBrowser : public mw_GraphicBrowser
{
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<gg_GraphicsBrowserController>()>;

    // `defaults` holds the browser's preferences (read here only for whether it shows at launch).
    mw_DeferredGraphicBrowser(pf::UserDefaults& defaults, Factory make, QObject* parent = nullptr);
    ~mw_DeferredGraphicBrowser() override;
    mw_DeferredGraphicBrowser(const mw_DeferredGraphicBrowser&) = delete;
    mw_DeferredGraphicBrowser& operator=(const mw_DeferredGraphicBrowser&) = delete;

    void showWindow() override;
    void hideWindow() override;
    void selectItemWithItemPath(const QString& path) override;

    // The View menu's command.
    void showOrHideWindow();
    // At launch: shows the browser when it was showing as the program last quit.
    void showOrHideWindowIfNeed();
    [[nodiscard]] bool isWindowVisible() const;

    // The browser, once made; null before its first use.
    [[nodiscard]] gg_GraphicsBrowserController* made() const { return mBrowser.get(); }

private:
    gg_GraphicsBrowserController& browser();

    pf::UserDefaults& mDefaults;
    Factory mMake;
    std::unique_ptr<gg_GraphicsBrowserController> mBrowser;
};
