#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/mw_AppController.h"
#include "app/mw_ApplicationMenu.h"
#include "app/mw_LaunchServices.h"
#include "app/mw_UserExperienceRegistry.h"
#include "TallyloomTestSupport.h"
#include "platform/DocumentController.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "tallyloom/br_UserExperienceProcessor.h"
#include "tallyloom/br_UserExperienceRecorder.h"

namespace {

using Registry = mw_UserExperienceRegistry;
using Log = std::vector<std::string>;

// Records every call; each answer is a field the test sets.
class RecordingServices : public mw_LaunchServices
{
public:
    Log log;
    bool bundleDesignerMode = false;
    bool autoCheck = true;
    bool displayWelcome = true;
    int commandLineResult = 0;
    // The consent window's answer (NotAsked: cancelled).
    int consentAnswer = Registry::NotAsked;
    // What the Welcome window's showing does; answers whether a button passed an action on.
    std::function<bool()> welcomeShowing = [] { return false; };
    bool welcomeVisible = false;
    bool otherModal = false;
    bool visibleWindow = false;
    bool quitAllowed = true;

    // The usage recorder the answers reach, when a test gives one.
    br_UserExperienceRecorder* recorder = nullptr;

    // The order of these three members matters: the defaults file lies in the temporary folder and
    // the consent registry is built on the defaults. They are destroyed in reverse, so the folder
    // outlasts both its users.
    QTemporaryDir folder;
    pf::UserDefaults defaults{folder.filePath("defaults.ini")};
    // The registry reports recording being switched through this callback, which captures this
    // object. It logs the switch before passing it on, and without a recorder the log entry is its
    // whole effect.
    Registry consent{defaults, [this](bool on) {
                         log.push_back(on ? "recorder on" : "recorder off");
                         if (recorder)
                             on ? recorder->run() : recorder->stopRun();
                     }};

    void showSplash(bool show) override { log.push_back(show ? "splash" : "splash closed"); }
    void setUpErrorReporting(bool debug) override { log.push_back(debug ? "error log on" : "error log off"); }
    bool setDesignerMode(bool held) override
    {
        // Logs the flag it was given, not its answer. With bundleDesignerMode set and no key held,
        // the log says "designer flag 0" although the method returns true.
        log.push_back(held ? "designer flag 1" : "designer flag 0");
        return held || bundleDesignerMode;
    }
    void registerDefaults() override { log.push_back("defaults"); }
    bool shouldAutoCheckUpdate() const override { return autoCheck; }
    void beginUpdateCheck() override { log.push_back("update check"); }
    void offerUpdate() override { log.push_back("update offered"); }
    int runCommandLine() override
    {
        log.push_back("command line");
        return commandLineResult;
    }
    Registry& consentRegistry() override { return consent; }
    void askConsent() override
    {
        log.push_back("consent asked");
        // A cancelled question leaves the registry as it was, so the stored value stays NotAsked
        // and a later launch can ask again.
        if (consentAnswer != Registry::NotAsked)
            consent.setRegistryValue(consentAnswer);
    }
    void recordEvent(int type) override
    {
        log.push_back("event " + std::to_string(type));
        if (recorder)
            recorder->recordEvent(type);
    }
    bool shouldDisplayWelcome() const override { return displayWelcome; }
    bool showWelcome() override
    {
        // Logged before the callback runs, so whatever the showing itself logs comes after
        // "welcome".
        log.push_back("welcome");
        return welcomeShowing();
    }
    bool isWelcomeVisible() const override { return welcomeVisible; }
    void closeWelcome() override
    {
        log.push_back("welcome closed");
        welcomeVisible = false;
    }
    bool isOtherModalWindowRunning() const override { return otherModal; }
    bool hasVisibleWindow() const override { return visibleWindow; }
    void deleteTemporaryFolder() override { log.push_back("temporary folder deleted"); }
    bool quit() override
    {
        log.push_back(quitAllowed ? "quit" : "quit refused");
        return quitAllowed;
    }

    // Hands over the log and leaves an empty one behind, so the next expectation covers just the
    // calls made since this one.
    Log take() { return std::exchange(log, {}); }
};

// Starts from default launch options and lets the test alter them in place. An empty function
// tests as false and is skipped, so Options() means a plain launch.
mw_LaunchOptions Options(std::function<void(mw_LaunchOptions&)> change = {})
{
    mw_LaunchOptions options;
    if (change)
        change(options);
    return options;
}

} // namespace

TEST(AppController, FirstLaunchRunsItsStepsInOrder)
{
    RecordingServices services;
    services.consentAnswer = Registry::Participates;
    services.visibleWindow = false;
    // The window has to appear during the showing. If it were still absent afterwards, the
    // controller would show the Welcome window again, as the test of its dismissal below
    // demonstrates.
    services.welcomeShowing = [&] {
        services.visibleWindow = true; // a design was started from the Welcome window
        return true;
    };
    mw_AppController app(services, Options());

    // No value means that the launch goes on with windows; a value would be the exit code of a
    // command line run.
    EXPECT_EQ(app.startLaunching(), std::nullopt);
    EXPECT_EQ(services.take(),
              (Log{"splash", "designer flag 0", "error log off", "defaults", "update check"}));
    app.finishLaunching();
    // "recorder on" falls between the question and the first event because the answer reaches the
    // registry, and through it the callback, while askConsent is still running. Event 1 therefore
    // finds the recorder already started.
    EXPECT_EQ(services.take(), (Log{"splash closed", "consent asked", "recorder on", "event 1", "welcome"}));
    EXPECT_FALSE(app.isDesignerMode());
}

TEST(AppController, ConsentIsAskedOnceAndHonoured)
{
    // Each case pairs the value stored before the launch with the answer the consent window would
    // give. A stored answer, yes or no, suppresses the question; event 1 is passed on in every
    // case, and it is the recorder's state that decides whether anything is kept.
    const struct
    {
        int stored;
        int answer;
        Log expected;
    } cases[] = {
        {Registry::NotAsked, Registry::Participates, {"consent asked", "recorder on", "event 1"}},
        {Registry::NotAsked, Registry::Declined, {"consent asked", "event 1"}},
        {Registry::NotAsked, Registry::NotAsked, {"consent asked", "event 1"}}, // cancelled
        {Registry::Participates, Registry::NotAsked, {"recorder on", "event 1"}},
        {Registry::Declined, Registry::NotAsked, {"event 1"}},
    };
    for (const auto& c : cases) {
        RecordingServices services;
        services.consent.setRegistryValue(c.stored);
        services.consentAnswer = c.answer;
        services.displayWelcome = false;
        services.visibleWindow = true; // a document opened at launch
        mw_AppController app(services, Options());
        app.noteOpenFile();
        app.startLaunching();
        // Drops the entries of the first phase, and with them anything that storing the initial
        // value may have logged.
        services.take();
        app.finishLaunching();
        Log log = services.take();
        log.erase(log.begin()); // splash closed
        EXPECT_EQ(log, c.expected) << c.stored << " " << c.answer;
        // A cancelled or unasked question keeps the stored value: Participates with NotAsked stays
        // Participates, while NotAsked with Declined ends as Declined.
        EXPECT_EQ(services.consent.registryValue(), c.answer == Registry::NotAsked ? c.stored : c.answer);
    }
}

// Runs three launches on the same services, so the consent stored by one is what the next one
// finds. The number of files in the log folder after quitting shows whether anything was recorded.
TEST(AppController, NothingIsRecordedBeforeConsentAndEverythingAfter)
{
    QTemporaryDir logs;
    br_UserExperienceRecorder recorder(
        std::make_unique<br_UserExperienceProcessor>(tltest::settings(logs.path())),
        [] { return QList<br_DataPackage>(); });
    const QDir logFolder(logs.filePath("BrellinorLog/Plumewick"));
    RecordingServices services;
    // The services keep a plain pointer, so the recorder is declared before them and outlives
    // them.
    services.recorder = &recorder;
    // The assignment is also the return value: a window is now visible and the showing reports
    // that an action was passed on.
    services.welcomeShowing = [&] { return services.visibleWindow = true; };
    const auto launchAndQuit = [&](int answer) {
        services.consentAnswer = answer;
        // The previous launch left this true. Clearing it lets every launch begin without a
        // window, as a new process would.
        services.visibleWindow = false;
        mw_AppController app(services, Options());
        app.startLaunching();
        app.finishLaunching();
        app.tryToPerform("terminate:");
        // Pending recorder work has to finish before the files are counted, or the count could be
        // taken too early.
        EXPECT_TRUE(recorder.waitForOperations(std::chrono::seconds(10)));
        return logFolder.entryList(QDir::Files).size();
    };

    EXPECT_EQ(launchAndQuit(Registry::NotAsked), 0); // cancelled: asked again next time
    EXPECT_EQ(launchAndQuit(Registry::Declined), 0);
    EXPECT_FALSE(recorder.isRecording());
    // The launch before stored Declined, which would suppress the question. Resetting it makes the
    // third launch ask again and receive Participates.
    services.consent.setRegistryValue(Registry::NotAsked);
    EXPECT_GT(launchAndQuit(Registry::Participates), 0);
    EXPECT_TRUE(recorder.isRecording());
    recorder.shutdown();
}

// With an action in the options, startLaunching runs it and returns its result, here 2 so that it
// can't be mistaken for the default 0. The log has neither a splash nor an update check, while the
// designer flag, error log and defaults are still set up first.
TEST(AppController, CommandLineModeRunsTheActionWithoutWindowsOrNetwork)
{
    RecordingServices services;
    services.commandLineResult = 2;
    mw_AppController app(services, Options([](mw_LaunchOptions& o) {
                             o.action = "documentreport";
                             o.designerMode = true;
                         }));
    EXPECT_EQ(app.startLaunching(), 2);
    EXPECT_EQ(services.take(), (Log{"designer flag 1", "error log off", "defaults", "command line"}));
    EXPECT_TRUE(app.isDesignerMode());
}

TEST(AppController, DebugAndDesignerModesAddTheirMenus)
{
    // Tool Mode appears when either the launch option or the services' own answer asks for it,
    // which the third and fourth cases separate. With both modes on, Debug Mode comes first.
    const struct
    {
        bool debug;
        bool designer;
        bool bundleDesigner;
        QStringList menus;
    } cases[] = {
        {false, false, false, {}},
        {true, false, false, {"Debug Mode"}},
        {false, true, false, {"Tool Mode"}},
        {false, false, true, {"Tool Mode"}},
        {true, true, false, {"Debug Mode", "Tool Mode"}},
    };
    for (const auto& c : cases) {
        RecordingServices services;
        services.bundleDesignerMode = c.bundleDesigner;
        mw_AppController app(services, Options([&](mw_LaunchOptions& o) {
                                 o.debugMode = c.debug;
                                 o.designerMode = c.designer;
                             }));
        app.startLaunching();
        // Index 2 relies on the launch order: the splash is entry 0, the designer flag entry 1 and
        // the error log entry 2. The log must not be taken before this.
        EXPECT_EQ(services.log[2], c.debug ? "error log on" : "error log off");
        QMenuBar bar;
        app.addModeMenus(bar);
        QStringList titles;
        for (QAction* menu : bar.actions())
            titles << menu->text();
        EXPECT_EQ(titles, c.menus) << c.debug << c.designer << c.bundleDesigner;
    }

    RecordingServices services;
    mw_AppController app(services, Options([](mw_LaunchOptions& o) { o.designerMode = true; }));
    app.startLaunching();
    int converted = 0;
    // The first tool item, Batch Resave, is wired to this action name. Having a handler is what
    // enables it, in contrast to Document Report, which gets none here.
    app.setAction("showConvert:", [&] { ++converted; });
    QMenuBar bar;
    app.addModeMenus(bar);
    QMenu* tools = bar.actions().value(0)->menu();
    ASSERT_NE(tools, nullptr);
    QStringList items;
    for (QAction* item : tools->actions())
        items << (item->isSeparator() ? "-" : item->text());
    EXPECT_EQ(items, (QStringList{"Batch Resave", "Document Report", "Unused Graphic", "Thumbnail Viewer",
                                  "-", "Index Layouts", "-", "Calendar"}));
    EXPECT_TRUE(tools->actions()[0]->isEnabled());
    EXPECT_FALSE(tools->actions()[1]->isEnabled()); // no tool answers it in this build
    tools->actions()[0]->trigger();
    EXPECT_EQ(converted, 1);
    // Calendar is a submenu, so its own action carries a menu whose first entry is checked next.
    ASSERT_NE(tools->actions().last()->menu(), nullptr);
    EXPECT_EQ(tools->actions().last()->menu()->actions().value(0)->text(), "Edit Mini-Month Style...");
}

TEST(AppController, UpdateFoundDuringLaunchIsOfferedOnceLaunchingFinishes)
{
    RecordingServices early;
    early.consent.setRegistryValue(Registry::Declined);
    early.welcomeShowing = [&] { return early.visibleWindow = true; };
    mw_AppController app(early, Options());
    app.startLaunching();
    // The result arrives between the two launch phases. It is held until the splash has closed and
    // is then offered ahead of event 1 and the Welcome window.
    app.updateCheckFinished(true);
    early.take();
    app.finishLaunching();
    EXPECT_EQ(early.take(), (Log{"splash closed", "update offered", "event 1", "welcome"}));

    // An answer that comes late is offered when it comes; none, or no answer, holds nothing up.
    RecordingServices late;
    late.consent.setRegistryValue(Registry::Declined);
    late.welcomeShowing = [&] { return late.visibleWindow = true; };
    mw_AppController lateApp(late, Options());
    lateApp.startLaunching();
    lateApp.finishLaunching();
    late.take();
    lateApp.updateCheckFinished(false);
    EXPECT_TRUE(late.take().empty());
    lateApp.updateCheckFinished(true);
    EXPECT_EQ(late.take(), (Log{"update offered"}));

    RecordingServices off;
    // Switching the automatic check off removes "update check" from the first phase and leaves its
    // other steps as they were.
    off.autoCheck = false;
    mw_AppController offApp(off, Options());
    offApp.startLaunching();
    EXPECT_EQ(off.take(), (Log{"splash", "designer flag 0", "error log off", "defaults"}));
}

// The first showing returns true but no window is visible, so the Welcome window comes back; the
// second returns false, which is taken as dismissal and leads to the quit. Event 2 and the
// deletion of the temporary folder follow only after the quit was accepted.
TEST(AppController, WelcomeKeepsTheApplicationAliveUntilItIsDismissed)
{
    RecordingServices services;
    services.consent.setRegistryValue(Registry::Declined);
    int showings = 0;
    // First an open-file dialog that was cancelled (an action, nothing opened), then the close box.
    services.welcomeShowing = [&] { return ++showings == 1; };
    mw_AppController app(services, Options());
    app.startLaunching();
    services.take();
    app.finishLaunching();
    EXPECT_EQ(services.take(), (Log{"splash closed", "event 1", "welcome", "welcome", "quit", "event 2",
                                    "temporary folder deleted"}));
    app.willTerminate(); // the quit signal that follows: the quit steps run once
    // No window is visible at this point, which would normally bring the Welcome window back.
    // After the quit it must not.
    app.handleNoWindows();
    EXPECT_EQ(services.take(), Log{});
}

TEST(AppController, NoWindowLeftBringsTheWelcomeWindowBack)
{
    RecordingServices services;
    services.consent.setRegistryValue(Registry::Declined);
    services.displayWelcome = false;
    services.welcomeShowing = [&] { return services.visibleWindow = true; };
    mw_AppController app(services, Options());
    app.noteOpenFile();
    app.startLaunching();
    services.visibleWindow = true; // the file opened
    services.take();
    app.finishLaunching();
    EXPECT_EQ(services.take(), (Log{"splash closed", "event 1"}));

    services.visibleWindow = false; // its window closed
    // displayWelcome is still false here. That setting keeps the Welcome window away at launch,
    // but not once the last window has gone, when the user would otherwise have nothing to work
    // with.
    app.handleNoWindows();
    EXPECT_EQ(services.take(), Log{"welcome"});

    // Quitting with a modified document kept open goes on running.
    services.quitAllowed = false;
    // True says that the action was performed, not that the application ended. A refused quit logs
    // neither event 2 nor the deletion of the temporary folder, so the session can carry on.
    EXPECT_TRUE(app.tryToPerform("terminate:"));
    EXPECT_EQ(services.take(), Log{"quit refused"});
}

TEST(AppController, AboutAndPreferencesWaitForOtherModalWindowsButCloseTheWelcome)
{
    RecordingServices services;
    mw_AppController app(services, Options());
    int abouts = 0;
    app.setAction("showAbout:", [&] { ++abouts; });
    app.setAction("showPreferencesPane:", [] {});
    // The third argument answers whether the action is available now. It returns false, so
    // canPerform is false below although a handler is set.
    app.setAction(
        "purchasePremiumPaper:", [] {}, [] { return false; });

    services.otherModal = true; // the consent window
    EXPECT_FALSE(app.canPerform("showAbout:"));
    EXPECT_FALSE(app.canPerform("showPreferencesPane:"));
    // A refused action must not reach its handler; the count of exactly 1 further down confirms
    // that this attempt did not run it.
    EXPECT_FALSE(app.tryToPerform("showAbout:"));
    // Actions outside the blocked ones stay available under another modal window. The tutorial
    // also needs no handler from setAction.
    EXPECT_TRUE(app.canPerform("showTutorial:"));

    services.otherModal = false;
    // The Welcome window, unlike the consent window, does not block About: the controller closes
    // it and then goes ahead.
    services.welcomeVisible = true;
    EXPECT_TRUE(app.tryToPerform("showAbout:"));
    EXPECT_EQ(abouts, 1);
    EXPECT_EQ(services.take(), Log{"welcome closed"});

    EXPECT_FALSE(app.canPerform("purchasePremiumPaper:"));
    // Nothing was registered under this name, so it can neither be offered nor performed.
    EXPECT_FALSE(app.canPerform("runChoosePredesignedTemplate:"));
    EXPECT_FALSE(app.tryToPerform("runChoosePredesignedTemplate:"));
}

TEST(AppController, DocumentWindowMenusReachTheApplication)
{
    RecordingServices services;
    mw_AppController app(services, Options());
    app.startLaunching();
    bool browserVisible = false;
    int toggled = 0;
    app.setAction("showOrHideGraphicBrowser:", [&] {
        ++toggled;
        browserVisible = !browserVisible;
    });
    // Supplies the check mark separately from the handler, so the menu item can follow the
    // browser's real state however that changed.
    app.setActionChecked("showOrHideGraphicBrowser:", [&] { return browserVisible; });
    app.setAction("showPreferencesPane:", [] {});
    app.setAction("showAbout:", [] {});

    // The window's own menus, named as the document window names them.
    QMenuBar bar;
    // The object name, not the visible title, marks a menu for install. The single item in each
    // menu shows where the application's entries land around the window's own.
    const auto windowMenu = [&](const char* title, const char* name) {
        QMenu* menu = bar.addMenu(QString::fromLatin1(title));
        menu->setObjectName(QLatin1String(name));
        menu->addAction(QStringLiteral("Window item"));
        return menu;
    };
    QMenu* file = windowMenu("File", mw_ApplicationMenu::kFileMenu);
    QMenu* edit = windowMenu("Edit", mw_ApplicationMenu::kEditMenu);
    QMenu* view = windowMenu("View", mw_ApplicationMenu::kViewMenu);
    mw_ApplicationMenu::install(app, bar);

    const auto titles = [](QMenu* menu) {
        QStringList items;
        for (QAction* item : menu->actions())
            items << (item->isSeparator() ? "-" : item->text());
        return items;
    };
    EXPECT_EQ(titles(file),
              (QStringList{"New Project…", "New from Design…", "Open…", "-", "Window item", "-", "Quit"}));
    EXPECT_EQ(titles(edit), (QStringList{"Window item", "-", "Preferences…"}));
    EXPECT_EQ(titles(view), (QStringList{"Window item", "-", "Clip Art Browser"}));
    // The test made three menus; the fourth is the Help menu, which install added at the end.
    ASSERT_EQ(bar.actions().size(), 4);
    QMenu* help = bar.actions().last()->menu();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(titles(help), (QStringList{"Tutorial", "Welcome Window", "-", "Check for Updates…",
                                         "Purchase Premium Paper", "-", "About Plumewick"}));
    EXPECT_EQ(file->actions().last()->shortcut(), QKeySequence(QKeySequence::Quit));

    // The browser item shows whether the browser is visible each time the menu opens.
    QAction* browser = view->actions().last();
    ASSERT_TRUE(browser->isCheckable());
    EXPECT_FALSE(browser->isChecked());
    browser->trigger();
    EXPECT_EQ(toggled, 1);
    // Emitting the signal by hand stands for the user opening the menu, the moment at which the
    // items' states are refreshed.
    emit view->aboutToShow();
    EXPECT_TRUE(browser->isChecked());

    // Items the application cannot perform now are disabled; the window's own items are left alone.
    services.otherModal = true;
    emit help->aboutToShow();
    EXPECT_FALSE(help->actions().last()->isEnabled());
    // Separators count as actions, so index 4 is Purchase Premium Paper: Tutorial, Welcome Window,
    // separator, Check for Updates, then this one.
    EXPECT_FALSE(help->actions()[4]->isEnabled()) << "not installed here";
    emit edit->aboutToShow();
    EXPECT_FALSE(edit->actions().last()->isEnabled());
    EXPECT_TRUE(edit->actions().first()->isEnabled());
    services.otherModal = false;
    emit help->aboutToShow();
    EXPECT_TRUE(help->actions().last()->isEnabled());

    bar.show();
    help->popup(QPoint());
    // Saves a picture of the opened menu among the test outputs; the check itself is just that
    // saving worked.
    EXPECT_TRUE(help->grab().save(pwtest::outputPath(QStringLiteral("app/help-menu.png"))));
    help->close();
}

namespace {

// Opens nothing; records what it is asked to open.
class RecordingDocuments : public pf::DocumentController
{
public:
    using pf::DocumentController::DocumentController;
    // Notes the address before reporting failure, so a test can see what was asked for without a
    // document being created. The error pointer may be null and is filled in only when given.
    pf::Document* openDocument(const QUrl& url, pf::Document::Error* error) override
    {
        opened << url;
        if (error)
            *error = {QStringLiteral("not opened here"), {}};
        return nullptr;
    }
    QList<QUrl> opened;
};

} // namespace

TEST(AppController, OpenRecentListsTheRecentProjectsAndOpensTheOneClicked)
{
    QTemporaryDir folder;
    pf::UserDefaults defaults(folder.filePath("defaults.ini"));
    RecordingDocuments documents(pf::DocumentTypes::main(), &defaults);
    RecordingServices services;
    mw_AppController app(services, Options());
    app.setAction("openDocument:", [] {});
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QLatin1String(mw_ApplicationMenu::kFileMenu));
    file->addAction(QStringLiteral("Close"));
    // install has to come first, because installOpenRecent places its submenu right after the Open
    // item that install adds.
    mw_ApplicationMenu::install(app, *window.menuBar());
    mw_ApplicationMenu::installOpenRecent(documents, *window.menuBar());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* recent = file->findChild<QMenu*>(QStringLiteral("openRecentMenu"));
    ASSERT_NE(recent, nullptr);
    const QList<QAction*> items = file->actions();
    const qsizetype at = items.indexOf(recent->menuAction());
    // indexOf gives -1 when the submenu is absent, and 0 would leave nothing before it. Stopping
    // here keeps the index at - 1 valid.
    ASSERT_GT(at, 0);
    EXPECT_EQ(items[at - 1]->text(), "Open…") << "right after Open…";
    EXPECT_FALSE(recent->menuAction()->isEnabled()) << "nothing opened yet";

    // Creates a real, empty file, since the menu leaves out projects that no longer exist on disk.
    const auto project = [&](const char* name) {
        QFile made(folder.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        return QUrl::fromLocalFile(made.fileName());
    };
    const QUrl birthday = project("Birthday card.plwx");
    const QUrl gone = project("Old sign.plwx");
    const QUrl garden = project("Garden Party – Einladung.plwx");
    for (const QUrl& url : {birthday, gone, garden})
        documents.noteNewRecentDocumentUrl(url);
    // Removed after it was noted, so the recent list still knew it. Noted as birthday, gone,
    // garden and shown newest first, the menu is left with garden and then birthday.
    QFile::remove(gone.toLocalFile());

    // The File menu opened, Open Recent chosen with the keyboard, an entry clicked.
    file->popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    EXPECT_TRUE(recent->menuAction()->isEnabled());
    QStringList titles;
    for (QAction* item : recent->actions())
        titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(titles,
              (QStringList{"Garden Party – Einladung.plwx", "Birthday card.plwx", "-", "Clear Menu"}));
    file->setActiveAction(recent->menuAction());
    QTest::keyClick(file, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recent));
    // Entry 1 is the birthday card, below the garden party at 0. The click needs the submenu to be
    // exposed, as its position comes from the laid-out item.
    QTest::mouseClick(recent, Qt::LeftButton, {}, recent->actionGeometry(recent->actions()[1]).center());
    EXPECT_EQ(documents.opened, QList<QUrl>{birthday});

    // Clearing the list disables the submenu at once, without the File menu being opened again.
    documents.clearRecentDocuments();
    EXPECT_FALSE(recent->menuAction()->isEnabled());
}
