#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QObject>
#include <QString>

#include "app/mw_ActionTarget.h"
#include "app/mw_LaunchOptions.h"

class QMenu;
class QMenuBar;
class mw_LaunchServices;

// The application delegate: runs the launch in its fixed order, decides the modes, answers the
// application-level actions, builds the menus that exist only in some modes and closes down at quit.
//
// Launch: startLaunching() (splash, designer flag, error log, defaults, the update check started in the
// background, the command line's action), then finishLaunching() from the event loop (splash closed, a
// found update offered, usage consent, the launch event, Welcome). Command-line mode ends after
// startLaunching() with the action's exit code.
class mw_AppController : public QObject, public mw_ActionTarget
{
    Q_OBJECT

public:
    static constexpr int kLaunchEvent = 1;
    static constexpr int kQuitEvent = 2;
    static constexpr int kTutorialHelpAnchor = 2904;

    mw_AppController(mw_LaunchServices& services, mw_LaunchOptions options, QObject* parent = nullptr);
    ~mw_AppController() override;

    const mw_LaunchOptions& options() const { return mOptions; }
    bool isCommandLineMode() const { return mOptions.isCommandLineMode(); }
    bool isDebugMode() const { return mOptions.debugMode; }
    bool isDesignerMode() const { return mDesignerMode; }

    // Steps up to the command line; in command-line mode answers the exit code (the program then ends).
    std::optional<int> startLaunching();
    // The rest of the launch, run from the event loop.
    void finishLaunching();
    bool hasFinishedLaunching() const { return mFinishedLaunching; }

    // A file is opened at launch: no Welcome window then.
    void noteOpenFile() { mIsWelcomeHidden = true; }
    // The launch-time update check answered (true: an update is pending and may be offered).
    void updateCheckFinished(bool found);

    // The application came back with no window of its own (the last document window closed, or the
    // Welcome window was dismissed): the document window comes forward, else the Welcome window shows
    // when the preference asks for it, else the application quits.
    void handleNoWindows();

    // Quit steps: the quit event, the temporary folder deleted. Runs once.
    void willTerminate();

    // Application-level actions. The controller answers "showWelcome:" and "showTutorial:" itself;
    // the rest are installed by the program. An action whose `enabled` says false is refused.
    void setAction(const QString& action, std::function<void()> perform, std::function<bool()> enabled = {});
    // A menu item of the action shows a check mark exactly when `checked` says so.
    void setActionChecked(const QString& action, std::function<bool()> checked);
    [[nodiscard]] bool canPerform(const QString& action) const override;
    [[nodiscard]] bool isChecked(const QString& action) const;
    bool tryToPerform(const QString& action) override;

    // Appends the Debug Mode and Tool Mode menus of this launch's modes to a window's menu bar.
    void addModeMenus(QMenuBar& menuBar);

private:
    struct Action
    {
        std::function<void()> perform;
        std::function<bool()> enabled;
        std::function<bool()> checked;
    };

    void showWelcome();
    // Items are enabled by canPerform each time the menu opens.
    void validateOnShow(QMenu& menu);
    void addItem(QMenu& menu, const QString& title, const QString& action);

    mw_LaunchServices& mServices;
    const mw_LaunchOptions mOptions;
    std::map<QString, Action> mActions;
    bool mDesignerMode = false;
    bool mHasUpdate = false;
    bool mIsWelcomeHidden = false;
    bool mFinishedLaunching = false;
    bool mTerminated = false;
    bool mInWelcome = false;
};
