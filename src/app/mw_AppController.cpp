/*
 * Takes the application from launch to quit and routes its named actions, leaving windows,
 * dialogs, preferences and the update service to mServices. startLaunching runs first; unless it
 * returns an exit code, finishLaunching follows from the event loop. An update found between the
 * two waits in mHasUpdate, while a later one is offered at once. Menus name an action by its
 * string: canPerform says whether it may run, and tryToPerform asks that again before running it.
 * mTerminated and mInWelcome keep the quit steps and the Welcome loop from being entered twice.
 */
#include "app/mw_AppController.h"

#include <utility>

#include <QMenu>
#include <QMenuBar>

#include "app/mw_LaunchServices.h"
#include "app/mw_ShowHelp.h"
#include "app/mw_UserExperienceRegistry.h"
#include "app/mw_ValueTransformerRegistry.h"

mw_AppController::mw_AppController(mw_LaunchServices& services, mw_LaunchOptions options, QObject* parent)
    : QObject(parent), mServices(services), mOptions(std::move(options))
{}

mw_AppController::~mw_AppController() = default;

std::optional<int> mw_AppController::startLaunching()
{
    // Command-line mode runs without windows and without asking the network.
    if (!isCommandLineMode())
        mServices.showSplash(true);
    // The launch flag goes in and the mode that holds comes back; the two may differ, so later
    // questions use mDesignerMode and not the option.
    mDesignerMode = mServices.setDesignerMode(mOptions.designerMode);
    mw_ValueTransformerRegistry::registerValueTransformers();
    mServices.setUpErrorReporting(mOptions.debugMode);
    mServices.registerDefaults();
    if (isCommandLineMode())
        return mServices.runCommandLine();
    // Cleared before the check starts, so this line cannot wipe out an answer. The command line
    // has already returned above and never gets here.
    mHasUpdate = false;
    if (mServices.shouldAutoCheckUpdate())
        mServices.beginUpdateCheck();
    return std::nullopt;
}

void mw_AppController::finishLaunching()
{
    mServices.showSplash(false);
    // The flag is lowered before the alert runs, so a found update is offered once.
    if (std::exchange(mHasUpdate, false))
        mServices.offerUpdate();
    // A check that answers from now on offers its update at once.
    mFinishedLaunching = true;

    mw_UserExperienceRegistry& consent = mServices.consentRegistry();
    if (consent.registryValue() == mw_UserExperienceRegistry::NotAsked)
        mServices.askConsent();
    // The value is read afresh because askConsent may just have changed it: a user who agrees now
    // is counted from this launch on, starting with the launch event below.
    if (consent.registryValue() == mw_UserExperienceRegistry::Participates)
        consent.start();
    mServices.recordEvent(kLaunchEvent);

    if (!mIsWelcomeHidden && mServices.shouldDisplayWelcome())
        showWelcome();
    else
        handleNoWindows();
}

void mw_AppController::updateCheckFinished(bool found)
{
    if (!found || mTerminated)
        return;
    if (mFinishedLaunching)
        mServices.offerUpdate();
    else
        mHasUpdate = true;
}

void mw_AppController::handleNoWindows()
{
    // One closing window can be reported more than once, and these tests make the repeats
    // harmless: the first call sets mInWelcome, the next returns here.
    if (mTerminated || mInWelcome || mServices.isWelcomeVisible() || mServices.hasVisibleWindow())
        return;
    // Without a window of its own the application would be out of reach: the Welcome window holds it.
    showWelcome();
}

void mw_AppController::showWelcome()
{
    if (mInWelcome || mTerminated)
        return;
    mInWelcome = true;
    for (;;) {
        const bool byAction = mServices.showWelcome();
        // Tested before byAction, so a window opened meanwhile ends the loop however the Welcome
        // window was left. With byAction true and no window, the loop shows Welcome again.
        if (mTerminated || mServices.hasVisibleWindow())
            break;
        // Dismissed with nothing else open ends the program; an action that opened nothing (a file
        // dialog cancelled) comes back to the Welcome window.
        if (!byAction) {
            tryToPerform(QStringLiteral("terminate:"));
            break;
        }
    }
    mInWelcome = false;
}

void mw_AppController::willTerminate()
{
    // Reached from "terminate:" and again when the application object is about to quit; the first
    // call sets the flag and the second leaves, so the quit event is recorded once.
    if (std::exchange(mTerminated, true))
        return;
    mServices.recordEvent(kQuitEvent);
    mServices.deleteTemporaryFolder();
}

void mw_AppController::setAction(const QString& action, std::function<void()> perform,
                                 std::function<bool()> enabled)
{
    // An existing entry keeps its `checked`, so setAction and setActionChecked may come in either
    // order. An entry holding only `checked` has no `perform` and is refused by canPerform.
    Action& entry = mActions[action];
    entry.perform = std::move(perform);
    entry.enabled = std::move(enabled);
}

void mw_AppController::setActionChecked(const QString& action, std::function<bool()> checked)
{
    mActions[action].checked = std::move(checked);
}

bool mw_AppController::isChecked(const QString& action) const
{
    const auto found = mActions.find(action);
    return found != mActions.end() && found->second.checked && found->second.checked();
}

bool mw_AppController::canPerform(const QString& action) const
{
    if (action == QLatin1String("showWelcome:") || action == QLatin1String("showTutorial:") ||
        action == QLatin1String("terminate:"))
        return true;
    const auto found = mActions.find(action);
    if (found == mActions.end() || !found->second.perform)
        return false;
    // A running modal dialog would block these windows. The Welcome window does not count as
    // another one, because tryToPerform closes it first.
    if ((action == QLatin1String("showAbout:") || action == QLatin1String("showPreferencesPane:")) &&
        mServices.isOtherModalWindowRunning())
        return false;
    return !found->second.enabled || found->second.enabled();
}

bool mw_AppController::tryToPerform(const QString& action)
{
    if (!canPerform(action))
        return false;
    if (action == QLatin1String("showWelcome:")) {
        showWelcome();
    } else if (action == QLatin1String("showTutorial:")) {
        mw_ShowHelp::showHelpForIntAnchor(kTutorialHelpAnchor);
    } else if (action == QLatin1String("terminate:")) {
        // When a document refuses to close, quit() answers false and the quit steps are skipped.
        // The action still counts as performed, so the result is true.
        if (!mTerminated && mServices.quit())
            willTerminate();
    } else {
        if (action == QLatin1String("showAbout:") || action == QLatin1String("showPreferencesPane:")) {
            if (mServices.isWelcomeVisible())
                mServices.closeWelcome();
        }
        // Copied: the action may replace itself.
        const std::function<void()> perform = mActions.at(action).perform;
        perform();
    }
    return true;
}

void mw_AppController::validateOnShow(QMenu& menu)
{
    connect(&menu, &QMenu::aboutToShow, &menu, [this, &menu] {
        for (QAction* item : menu.actions()) {
            // Separators and submenu entries carry no action string and keep the state they have.
            const QString action = item->data().toString();
            if (!action.isEmpty())
                item->setEnabled(canPerform(action));
        }
    });
}

void mw_AppController::addItem(QMenu& menu, const QString& title, const QString& action)
{
    QAction* item = menu.addAction(title);
    item->setData(action);
    item->setEnabled(canPerform(action));
    connect(item, &QAction::triggered, this, [this, action] { tryToPerform(action); });
}

void mw_AppController::addModeMenus(QMenuBar& menuBar)
{
    if (isDebugMode()) {
        QMenu* debug = menuBar.addMenu(tr("Debug Mode"));
        validateOnShow(*debug);
        addItem(*debug, tr("View Troubleshooting Log"), QStringLiteral("showErrorLog:"));
    }
    if (isDesignerMode()) {
        QMenu* tools = menuBar.addMenu(tr("Tool Mode"));
        validateOnShow(*tools);
        addItem(*tools, tr("Batch Resave"), QStringLiteral("showConvert:"));
        addItem(*tools, tr("Document Report"), QStringLiteral("showDocumentReport:"));
        addItem(*tools, tr("Unused Graphic"), QStringLiteral("showUnusedGraphic:"));
        addItem(*tools, tr("Thumbnail Viewer"), QStringLiteral("showThumbnailViewer:"));
        tools->addSeparator();
        addItem(*tools, tr("Index Layouts"), QStringLiteral("indexLayouts:"));
        tools->addSeparator();
        QMenu* calendar = tools->addMenu(tr("Calendar"));
        validateOnShow(*calendar);
        addItem(*calendar, tr("Edit Mini-Month Style..."), QStringLiteral("editMinimonthStyleSuite:"));
    }
}
