#pragma once

class mw_UserExperienceRegistry;

// What the application controller asks of the rest of the program while it launches, runs and quits.
// The program's form wires the real windows, preferences, update client and usage recorder; tests
// record the order of the calls.
class mw_LaunchServices
{
public:
    virtual ~mw_LaunchServices() = default;

    // true shows the splash picture, false closes it.
    virtual void showSplash(bool show) = 0;
    // Debug mode keeps the troubleshooting log; otherwise reporting is off for the run.
    virtual void setUpErrorReporting(bool debugMode) = 0;
    // Stores the designer flag of this launch; answers the mode in effect (the bundle may force it).
    virtual bool setDesignerMode(bool held) = 0;
    virtual void registerDefaults() = 0;
    [[nodiscard]] virtual bool shouldAutoCheckUpdate() const = 0;
    // Starts the launch-time update check without waiting; the answer comes later through
    // mw_AppController::updateCheckFinished.
    virtual void beginUpdateCheck() = 0;
    // Offers the update the check found (alert on top of whatever runs).
    virtual void offerUpdate() = 0;
    // Runs the command line's action without windows; answers the exit code.
    virtual int runCommandLine() = 0;

    virtual mw_UserExperienceRegistry& consentRegistry() = 0;
    // Runs the consent window modally.
    virtual void askConsent() = 0;
    virtual void recordEvent(int type) = 0;

    [[nodiscard]] virtual bool shouldDisplayWelcome() const = 0;
    // Runs the Welcome window modally; answers whether a button closed it to pass an action on.
    virtual bool showWelcome() = 0;
    [[nodiscard]] virtual bool isWelcomeVisible() const = 0;
    virtual void closeWelcome() = 0;
    // A modal window other than the Welcome window runs.
    [[nodiscard]] virtual bool isOtherModalWindowRunning() const = 0;
    // A window other than the Welcome and splash windows is shown (a document, About, Preferences ...).
    [[nodiscard]] virtual bool hasVisibleWindow() const = 0;

    virtual void deleteTemporaryFolder() = 0;
    // Closes every document, asking about modified ones, then ends the event loop; false when the
    // person kept a document open.
    virtual bool quit() = 0;
};
