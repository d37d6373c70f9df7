#pragma once

#include <memory>

#include "app/mw_CommandLineEntry.h"
#include "app/mw_LaunchOptions.h"
#include "app/mw_LaunchServices.h"
#include "app/mw_UserExperienceRegistry.h"
#include "platform/Services.h"

class PreferencesController;
class au_UpdateRegistry;
class PreferencesDefaultsKeys;
class mw_AppController;
class wc_WelcomeController;

namespace pf {
class Bundle;
class DocumentController;
} // namespace pf

// The program's launch services: the bundle's splash picture, the preferences, the update client, the
// consent window and the usage recorder, the Welcome window, the document controller and the temporary
// folder. It also
// installs the application-level actions on the controller.
class mw_ApplicationServices : public mw_LaunchServices
{
public:
    // The usage recorder of the process, installed by the program so that this layer does not link it:
    // turns recording on or off, and records an event.
    PF_FUNCTION_SERVICE(mw_ApplicationServices, UsageRecording, void(bool on));
    PF_FUNCTION_SERVICE(mw_ApplicationServices, UsageEvent, void(int type));

    // Installs the services the document windows ask of the application (the measurement unit, the
    // toolbar's definitions, the graphic pickers) for its lifetime, and the designer-mode query from
    // attach() on.
    mw_ApplicationServices(const pf::Bundle& bundle, PreferencesDefaultsKeys& keys,
                           pf::DocumentController& documents, au_UpdateRegistry& updates,
                           const mw_LaunchOptions& options);
    ~mw_ApplicationServices() override;

    // Connects the controller's actions, the quit signal and the no-window case; once, before launching.
    void attach(mw_AppController& controller);
    mw_CommandLineEntry& commandLineEntry() { return mCommandLine; }

    void showSplash(bool show) override;
    void setUpErrorReporting(bool debugMode) override;
    bool setDesignerMode(bool held) override;
    void registerDefaults() override;
    bool shouldAutoCheckUpdate() const override;
    void beginUpdateCheck() override;
    void offerUpdate() override;
    int runCommandLine() override;
    mw_UserExperienceRegistry& consentRegistry() override { return mConsent; }
    void askConsent() override;
    void recordEvent(int type) override;
    bool shouldDisplayWelcome() const override;
    bool showWelcome() override;
    bool isWelcomeVisible() const override;
    void closeWelcome() override;
    bool isOtherModalWindowRunning() const override;
    bool hasVisibleWindow() const override;
    void deleteTemporaryFolder() override;
    bool quit() override;

    // Made on first use.
    wc_WelcomeController& welcome();
    PreferencesController& preferences();

    // Starts decoding the launch's pictures (the splash, and the Welcome window's when it may show) while
    // the launch goes on.
    static void readPicturesAhead(const pf::Bundle& bundle, bool withWelcome);

private:
    static QString welcomeDefinitionPath(const pf::Bundle& bundle);

    const pf::Bundle& mBundle;
    PreferencesDefaultsKeys& mKeys;
    pf::DocumentController& mDocuments;
    const mw_LaunchOptions& mOptions;
    // What this object installs, restored when it goes.
    struct InstalledServices;
    std::unique_ptr<InstalledServices> mInstalled;
    mw_UserExperienceRegistry mConsent;
    mw_CommandLineEntry mCommandLine;
    au_UpdateRegistry& mUpdates;
    mw_AppController* mController = nullptr;
    std::unique_ptr<wc_WelcomeController> mWelcome;
    std::unique_ptr<PreferencesController> mPreferences;
};
