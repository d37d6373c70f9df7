#include "app/mw_ProgramMain.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include "app/PreferencesDefaultsKeys.h"
#include "app/au_UpdateRegistry.h"
#include "app/mw_AppController.h"
#include "app/mw_ApplicationMenu.h"
#include "app/mw_ApplicationServices.h"
#include "app/mw_CommandLineEntry.h"
#include "app/mw_DeferredGraphicBrowser.h"
#include "app/mw_DeferredProjectChooser.h"
#include "app/WindowCommands.h"
#include "app/mw_DocumentMenu.h"
#include "app/mw_FirstWindowGate.h"
#include "app/mw_FirstWindowReporter.h"
#include "app/mw_LaunchOptions.h"
#include "app/mw_ShowHelp.h"
#include "app/mw_UIConfigurationPreferences.h"

#include "collections/col_ApplicationHooks.h"
#include "collections/col_Operation.h"
#include "collections/col_OperationQueue.h"
#include "collections/cp_ChooseProjectsController.h"
#include "collections/gg_GraphicsBrowserController.h"
#include "collections/mw_AppOperationQueue.h"
#include "foundation/cf_FileManager.h"
#include "designer/tm_BatchResaveWindow.h"
#include "designer/tm_CommandLine.h"
#include "designer/tm_DocumentIndexerController.h"
#include "designer/tm_DocumentReportWindow.h"
#include "designer/tm_FontManager.h"
#include "designer/tm_ThumbnailViewerWindow.h"
#include "designer/tm_UnusedGraphicWindow.h"
#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_DocumentController.h"
#include "document/mw_GraphicBrowser.h"
#include "engine/catalogues/colorRegistry.h"
#include "platform/Bundle.h"
#include "platform/HelpManager.h"
#include "platform/MailComposer.h"
#include "platform/ProcessHeap.h"
#include "platform/UserDefaults.h"
#include "tallyloom/br_UserExperienceRecorder.h"
#include "widgets/InterfaceFont.h"
#include "widgets/OnScreenKeeper.h"
#include "widgets/WidgetDocumentInteraction.h"
#include "workspace/mw_ToolbarController.h"
#include "workspace/mw_DocumentWindow.h"

namespace {

// The launch's update request waits for the first window at most this long.
constexpr std::chrono::milliseconds kLatestUpdateRequest{3000};
// ... and starts this long after it is on screen: setting up its secure connection holds the UI thread for
// a moment, which would otherwise come right behind the first paint.
constexpr std::chrono::milliseconds kUpdateRequestSettle{1000};
// The desktop is asked for a mail program this long after the launch's documents opened.
constexpr std::chrono::milliseconds kMailCheckDelay{2000};

// The usage recorder is made when recording first starts: before that it would drop every event, and
// making it reads the bundle and starts its worker thread, which a launch of someone who declined (or
// has not answered yet) need not pay for.
bool sRecorderStarted = false;

br_UserExperienceRecorder* StartedRecorder()
{
    sRecorderStarted = true;
    return br_UserExperienceRecorder::sharedInstance();
}

br_UserExperienceRecorder* RecorderIfStarted()
{
    return sRecorderStarted ? br_UserExperienceRecorder::sharedInstance() : nullptr;
}

// Prints the text of --help or --version.
int PrintHelpOrVersion(mw_LaunchOptions::Request request)
{
    QTextStream out(stdout);
    if (request == mw_LaunchOptions::Request::Help)
        out << mw_LaunchOptions::helpText();
    else
        out << "Plumewick " << pf::Bundle::main().version() << '\n';
    return 0;
}

// The window of a document being opened or made.
void MakeDocumentWindow(mw_Document& document, mw_DocumentController& documents, mw_AppController& app)
{
    mw_DocumentWindow* window = mw_DocumentWindow::make(document, &documents);
    mw_DocumentMenu::install(*window, document);
    WindowCommands::compose(*window, document);
    QMenuBar& menus = *window->mainWindow().menuBar();
    mw_ApplicationMenu::install(app, menus);
    mw_ApplicationMenu::installOpenRecent(documents, menus);
    app.addModeMenus(menus);
    // A new calendar asks for its month once its window shows.
    QObject::connect(&documents, &mw_DocumentController::windowDidFinishShowForNewUntitledDocument,
                     &window->mainWindow(), [window](mw_Document* shown) {
                         if (shown && shown == window->document() && shown->isCalendar())
                             window->responder().tryToPerform(
                                 QStringLiteral("changeCalendarDateForNewUntitled:"));
                     });
}

// Loads what a document window's way to the screen would otherwise load: the colour tables every drawing
// reads, the tool bar's pictures and the interface font's engine; and touches the memory its buffer and
// its page's cache will take.
void PrepareForDocumentWindows()
{
    colorRegistry::sharedInstance();
    mw_ToolbarController::prepareItemImages();
    pf::InterfaceFont::loadForFirstText();
    mw_DocumentWindow::warmMemory();
}

// What runs that ended without cleaning up (a crash, a kill) left in the temporary folder goes, off this
// thread.
void DeleteTemporaryFoldersOfEndedRuns()
{
    const cf_FileManager& files = cf_FileManager::Instance();
    mw_AppOperationQueue::sharedQueue().addOperation(
        std::make_shared<col_BlockOperation>([&files] { (void)files.DeleteTemporaryFoldersOfEndedRuns(); }));
}

// The designer tools: the command line's actions, and the Tool Mode windows (made on first use).
void InstallDesignerTools(mw_ApplicationServices& services, mw_AppController& app)
{
    services.commandLineEntry().setTool(
        QString::fromLatin1(mw_CommandLineEntry::kBatchResave),
        [](const QString& src, const QString& dst) { return tm_CommandLine::BatchResave(src, dst); });
    services.commandLineEntry().setTool(
        QString::fromLatin1(mw_CommandLineEntry::kDocumentReport),
        [](const QString& src, const QString&) { return tm_CommandLine::DocumentReport(src); });
    // The template search index: built headless on the command line, in its window from the menu.
    services.commandLineEntry().setTool(
        QString::fromLatin1(mw_CommandLineEntry::kIndexLayouts),
        [](const QString&, const QString&) { return tm_CommandLine::IndexLayouts(); });
    app.setAction(QStringLiteral("indexLayouts:"), [] {
        tm_DocumentIndexerController indexer;
        indexer.exec();
    });
    auto showTool = [](auto& window, auto make, bool modal) {
        if (!window) {
            window = make();
            window->setAttribute(Qt::WA_DeleteOnClose);
            if (modal)
                window->setWindowModality(Qt::ApplicationModal);
        }
        window->show();
        window->raise();
        window->activateWindow();
    };
    static QPointer<tm_ToolWindow> resave;
    static QPointer<tm_ToolWindow> report;
    static QPointer<tm_ToolWindow> unused;
    app.setAction(QStringLiteral("showConvert:"), [showTool] {
        showTool(
            resave, [] { return new tm_BatchResaveWindow; }, true);
    });
    app.setAction(QStringLiteral("showDocumentReport:"), [showTool] {
        showTool(
            report, [] { return new tm_DocumentReportWindow; }, false);
    });
    app.setAction(QStringLiteral("showUnusedGraphic:"), [showTool] {
        showTool(
            unused, [] { return new tm_UnusedGraphicWindow; }, false);
    });
    static QPointer<tm_ThumbnailViewerWindow> thumbnails;
    app.setAction(QStringLiteral("showThumbnailViewer:"), [showTool] {
        showTool(
            thumbnails, [] { return new tm_ThumbnailViewerWindow; }, false);
        thumbnails->updateThumbnail();
    });
}

} // namespace

int RunPlumewick(int argc, char** argv, const mw_ProgramHooks& hooks)
{
    {
        QStringList raw;
        for (int i = 0; i < argc; ++i)
            raw << QString::fromLocal8Bit(argv[i]);
        const mw_LaunchOptions early = mw_LaunchOptions::parse(raw, QProcessEnvironment());
        if (early.request == mw_LaunchOptions::Request::Help ||
            early.request == mw_LaunchOptions::Request::Version)
            return PrintHelpOrVersion(early.request);
        // An action opens no window: on a machine without a display it runs on the off-screen platform.
        if (!early.action.isNull() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM") &&
            qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    pf::ProcessHeap::keepLargeBlocks();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plumewick"));
    QApplication::setApplicationVersion(pf::Bundle::main().version());
    pf::InterfaceFont::keepApartFromLayoutFonts();
    // Every window opens whole on its screen.
    pf::OnScreenKeeper onScreen;
    app.installEventFilter(&onScreen);
    mw_FirstWindowReporter firstWindow;
    if (qEnvironmentVariableIsSet(mw_FirstWindowReporter::kEnvironmentVariable))
        app.installEventFilter(&firstWindow);

    // Held keys count only where the display reports them before the first window.
    const Qt::KeyboardModifiers held = QGuiApplication::platformName() == QLatin1String("xcb")
                                           ? QGuiApplication::queryKeyboardModifiers()
                                           : Qt::KeyboardModifiers();
    const mw_LaunchOptions options =
        mw_LaunchOptions::parse(QApplication::arguments(), QProcessEnvironment::systemEnvironment(), held);
    if (options.request == mw_LaunchOptions::Request::UsageError) {
        QTextStream(stderr) << "plumewick: " << options.error << "\n\n" << mw_LaunchOptions::helpText();
        return mw_CommandLineEntry::kExitUsage;
    }
    if (options.request != mw_LaunchOptions::Request::Run)
        return PrintHelpOrVersion(options.request);
    if (!options.isCommandLineMode())
        mw_ApplicationServices::readPicturesAhead(pf::Bundle::main(), options.files.isEmpty());
    // A named file's window needs the colour tables (a list of some thousand values) and the font
    // configuration (its first look-up costs ~10 ms): each is set up on a thread of its own while the
    // launch and the file's read go on. A launch to the Welcome window sets the fonts up where they are
    // first needed: on a machine of two cores a thread beside it would only take turns with it.
    std::future<void> coloursAhead;
    std::future<void> fontsAhead;
    if (!options.isCommandLineMode() && !options.files.isEmpty()) {
        coloursAhead = std::async(std::launch::async, [] { colorRegistry::sharedInstance(); });
        fontsAhead = std::async(std::launch::async, [] {
            QFontDatabase::families();
            QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
        });
    }

    if (hooks.beforeLaunch)
        hooks.beforeLaunch();
    pf::WidgetDocumentInteraction interaction;
    const pf::ServiceOverride<pf::DocumentInteraction::Installation> interactions(
        hooks.interaction ? hooks.interaction : &interaction);
    mw_DocumentController documents;

    // The recorder is made when recording first starts; it records nothing until the person agreed.
    const pf::ServiceOverride<mw_ApplicationServices::UsageRecording> recording([](bool on) {
        if (on)
            StartedRecorder()->run();
        else if (br_UserExperienceRecorder* started = RecorderIfStarted())
            started->stopRun();
    });
    const pf::ServiceOverride<mw_ApplicationServices::UsageEvent> usageEvents([](int type) {
        if (br_UserExperienceRecorder* started = RecorderIfStarted())
            started->recordEvent(type);
    });
    // Dialogs of every layer open the help book.
    const pf::ServiceOverride<pf::HelpManager::Viewer> help(&mw_ShowHelp::showHelpForAnchor);
    // The launch's update check asks the service once the first window is on screen: the request's
    // secure-connection set-up would otherwise come before it.
    mw_FirstWindowGate firstWindowShown(kLatestUpdateRequest, kUpdateRequestSettle);
    const pf::ServiceOverride<au_UpdateRegistry::LaunchRequestGate> launchCheck(
        [&firstWindowShown](std::function<void()> start) { firstWindowShown.whenShown(std::move(start)); });
    mw_ApplicationServices services(pf::Bundle::main(), PreferencesDefaultsKeys::standard(), documents,
                                    au_UpdateRegistry::sharedRegistry(), options);
    mw_AppController controller(services, options);
    services.attach(controller);
    const pf::ServiceOverride<mw_Document::WindowFactory> windows(
        [&](mw_Document& document) { MakeDocumentWindow(document, documents, controller); });
    const pf::ServiceOverride<mw_Document::WindowPreparation> windowsAhead(
        [&documents] { mw_DocumentWindow::prepare(&documents); });
    // The usage events of the document and its window's commands.
    const pf::ServiceOverride<mw_DocumentCommands::RecordEvent> documentEvents(
        [](int type, int identifier, const QString& message) {
            br_UserExperienceRecorder* recorder = RecorderIfStarted();
            if (!recorder)
                return;
            if (message.isEmpty())
                recorder->recordEvent(type, identifier);
            else
                recorder->recordEvent(type, identifier, message);
        });

    InstallDesignerTools(services, controller);

    // The template chooser and the clip-art browser, and what they read of the shell.
    pf::Service<col_ApplicationHooks::ConfigurationReader>::install([](const QString& keyPath) {
        return mw_UIConfigurationPreferences::sharedInstance().value(keyPath);
    });
    mw_DeferredProjectChooser chooser(
        [&documents] { return std::make_unique<cp_ChooseProjectsController>(&documents); });
    documents.setProjectChooser(&chooser);
    controller.setAction(QStringLiteral("runChooseBlankTemplate:"),
                         [&] { documents.runChooseBlankTemplate(); });
    controller.setAction(QStringLiteral("runChoosePredesignedTemplate:"),
                         [&] { documents.runChoosePredesignedTemplate(); });
    mw_DeferredGraphicBrowser graphicsBrowser(
        pf::UserDefaults::standard(), [] { return std::make_unique<gg_GraphicsBrowserController>(); });
    const pf::ServiceOverride<mw_GraphicBrowser::Shared> sharedBrowser(&graphicsBrowser);
    controller.setAction(QStringLiteral("showOrHideGraphicBrowser:"),
                         [&] { graphicsBrowser.showOrHideWindow(); });
    controller.setActionChecked(QStringLiteral("showOrHideGraphicBrowser:"),
                                [&] { return graphicsBrowser.isWindowVisible(); });

    // Every service a lower folder asks of a higher one is installed by now.
    pf::ServiceRegistry::checkComplete();

    int result = 0;
    if (const std::optional<int> exitCode = controller.startLaunching()) {
        result = *exitCode;
    } else {
        // Designers are offered only the fonts the program ships with.
        if (controller.isDesignerMode())
            tm_FontManager::install();
        // A launch that opens no file prepares once the person has its first window before them.
        if (options.files.isEmpty())
            firstWindowShown.whenShown(&PrepareForDocumentWindows);
        QTimer::singleShot(0, &controller, [&] {
            // What the first document window would load on its way to the screen is loaded while the named
            // files are read, which keeps this thread waiting (posted now, this runs inside that wait).
            if (!options.files.isEmpty())
                QMetaObject::invokeMethod(&controller, &PrepareForDocumentWindows, Qt::QueuedConnection);
            // Files named on the command line open as documents, in place of the Welcome window.
            for (const QString& file : options.files) {
                controller.noteOpenFile();
                documents.openDocumentWithContentsOfUrl(
                    QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
            }
            graphicsBrowser.showOrHideWindowIfNeed();
            // Known before the first mail, without waiting for the desktop; asked once the first window
            // has drawn, as starting the query and its script would compete with that first draw.
            QTimer::singleShot(kMailCheckDelay, &controller, [] {
                pf::MailComposer::checkForMailProgram();
                DeleteTemporaryFoldersOfEndedRuns();
            });
            // The Welcome window runs a loop of its own: the hook runs inside it.
            if (hooks.onLaunched)
                QTimer::singleShot(0, &controller, hooks.onLaunched);
            controller.finishLaunching();
        });
        result = QApplication::exec();
    }
    return result;
}
