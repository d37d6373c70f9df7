/*
 * Carries out the steps mw_AppController asks for with the real windows, preferences, bundle,
 * documents and updater. Construction installs the services that document windows read; attach
 * then ties in the controller, installs its actions and connects the signals that report a lost
 * window or the end of the program. attach must come before the Welcome window is first needed.
 * The Welcome and preferences windows are built on first use and kept, and the questions about
 * visible windows treat a Welcome window not yet built as not showing.
 */
#include "app/mw_ApplicationServices.h"

#include <optional>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPixmap>
#include <QTextStream>
#include <QUrl>
#include <QWidget>

#include "app/AboutBoxController.h"
#include "app/PreferencesController.h"
#include "app/PreferencesDefaultsKeys.h"
#include "app/SplashWindow.h"
#include "app/au_UpdateRegistry.h"
#include "app/wc_WelcomeUIDefinition.h"
#include "widgets/mw_BundlePicture.h"
#include "app/mw_AppController.h"
#include "app/mw_GeneralPreferencePane.h"
#include "app/mw_HiddenWindowWatcher.h"
#include "app/mw_UIConfigurationPreferences.h"
#include "app/mw_UpdatePreferencePane.h"
#include "app/mw_UserExperienceController.h"
#include "app/wc_WelcomeController.h"
#include "app/wc_WelcomeWindow.h"
#include "collections/col_GraphicRegistry.h"
#include "collections/gg_GraphicsGrabberController.h"
#include "editors/mw_PhotoFrameEditor.h"
#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_FileManager.h"
#include "freshet/BRUpdater.h"
#include "platform/Bundle.h"
#include "platform/DocumentController.h"
#include "workspace/mw_MeasurementUnit.h"
#include "workspace/mw_ToolbarController.h"
#include "workspace/mw_WindowServices.h"

namespace {

using GraphicCollection = mw_WindowServices::GraphicCollection;
using BasicShape = mw_WindowServices::BasicShape;

// The graphic picker of the document windows' insert commands, over one of the collections.
std::optional<QUrl> PromptForGraphic(GraphicCollection which)
{
    // The shared registry is asked at each call, so the picker opens on the collection as it is
    // then. A collection the registry does not have yields no graphic and no dialog.
    auto& registry = col_GraphicRegistry::sharedRegistry();
    std::shared_ptr<col_Collection> collection;
    switch (which) {
    case GraphicCollection::BasicShapes:
        collection = registry.basicShapesCollection();
        break;
    case GraphicCollection::Borders:
        collection = registry.bordersCollection();
        break;
    case GraphicCollection::Backgrounds:
        collection = registry.backgroundsCollection();
        break;
    case GraphicCollection::PhotoFrames:
        collection = registry.framesCollection();
        break;
    }
    if (!collection)
        return std::nullopt;
    return gg_GraphicsGrabberController::promptForURLUsingCollection(
        gg_GraphicsGrabberController::rootAroundCollection(collection), {}, nullptr,
        QApplication::activeWindow());
}

// The file of a basic shape the insert commands place without a picker.
QString BasicShapeFile(BasicShape shape)
{
    const auto& registry = col_GraphicRegistry::sharedRegistry();
    // There is no default case, so compilers can warn when a new shape is added without a file
    // here; a value outside the list falls through to the empty path.
    switch (shape) {
    case BasicShape::Triangle:
        return registry.basicShapeTrianglePath();
    case BasicShape::Circle:
        return registry.basicShapeCirclePath();
    case BasicShape::Square:
        return registry.basicShapeSquarePath();
    }
    return QString();
}

} // namespace

// Held through a pointer by mw_ApplicationServices, so these overrides live as long as it does.
// The unit reader keeps a reference to `keys`, which must therefore outlive this object.
struct mw_ApplicationServices::InstalledServices
{
    // The document windows' measurement unit and toolbar configuration, and the pickers of their insert
    // commands from the collections.
    explicit InstalledServices(PreferencesDefaultsKeys& keys)
        : measurementUnit([&keys] { return keys.measurementUnit(); }), toolbarDefinitions([] {
              return mw_UIConfigurationPreferences::sharedInstance().docWindowToolbar();
          }),
          graphicPicker(&PromptForGraphic), basicShapes(&BasicShapeFile)
    {}

    const pf::ServiceOverride<mw_MeasurementUnit::PreferenceReader> measurementUnit;
    const pf::ServiceOverride<mw_ToolbarController::DefinitionsProvider> toolbarDefinitions;
    const pf::ServiceOverride<mw_WindowServices::PromptForUrl> graphicPicker;
    const pf::ServiceOverride<mw_WindowServices::BasicShapePath> basicShapes;
    // Optional because its answer comes from the controller, which is known only once attach()
    // runs.
    std::optional<pf::ServiceOverride<mw_PhotoFrameEditor::DesignerModeQuery>> designerMode;
};

mw_ApplicationServices::mw_ApplicationServices(const pf::Bundle& bundle, PreferencesDefaultsKeys& keys,
                                               pf::DocumentController& documents, au_UpdateRegistry& updates,
                                               const mw_LaunchOptions& options)
    : mBundle(bundle), mKeys(keys), mDocuments(documents), mOptions(options),
      mInstalled(std::make_unique<InstalledServices>(keys)),
      mConsent(keys.userDefaults(),
               [](bool on) {
                   // Looked up at each change of consent, so a recorder installed later is still
                   // reached; without one the change is passed to nobody.
                   if (const auto& recording = pf::service<UsageRecording>())
                       recording(on);
               }),
      mUpdates(updates)
{}

// Defined here because InstalledServices is complete only in this file, and deleting it through
// its pointer needs the full type.
mw_ApplicationServices::~mw_ApplicationServices() = default;

void mw_ApplicationServices::attach(mw_AppController& controller)
{
    mController = &controller;
    // The query asks the controller each time it is called, so attach() may run before
    // startLaunching has settled the mode. The controller must outlive its use.
    mInstalled->designerMode.emplace([&controller] { return controller.isDesignerMode(); });
    controller.setAction(QStringLiteral("showAbout:"),
                         [] { AboutBoxController::sharedController().showAboutBox(); });
    controller.setAction(QStringLiteral("showPreferencesPane:"),
                         [this] { preferences().showPreferencesWindow(); });
    controller.setAction(QStringLiteral("openDocument:"),
                         [this] { mDocuments.openDocumentsInteractively(); });
    controller.setAction(
        QStringLiteral("showErrorLog:"),
        [] {
            // Opened by whichever program the desktop uses for such files. The condition below
            // keeps the action refused while there is no path, so a null path does not get this
            // far.
            QDesktopServices::openUrl(
                QUrl::fromLocalFile(QString::fromUtf8(CReportError::GetErrorFilepath())));
        },
        [] { return CReportError::GetErrorFilepath() != nullptr; });
    controller.setAction(
        QStringLiteral("purchasePremiumPaper:"),
        [this] { QDesktopServices::openUrl(QUrl(mKeys.purchasePremiumPaperURL())); },
        [this] { return !mKeys.purchasePremiumPaperURL().isEmpty(); });
    controller.setAction(QStringLiteral("checkApplicationUpdates:"),
                         [this] { mUpdates.checkApplicationUpdates(); });

    // Otherwise Qt would end the program when the last window closes, before handleNoWindows could
    // bring up the Welcome window.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &controller, &mw_AppController::willTerminate);
    // Queued so that handleNoWindows runs after the closing is over: it may stay in the Welcome
    // loop for a long time, which must not happen inside a window's close event.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &controller,
                     &mw_AppController::handleNoWindows, Qt::QueuedConnection);
    // The last window may also go by hiding, or while another one still fades out.
    new mw_HiddenWindowWatcher([&controller] { controller.handleNoWindows(); }, &controller);
}

void mw_ApplicationServices::showSplash(bool show)
{
    if (!show) {
        // finishLaunching always asks for the end, even when no splash came up, for instance
        // because its picture could not be read.
        if (SplashWindow::shared())
            SplashWindow::endSplash();
        return;
    }
    CF_GUARDED_VOID([&] {
        const QPixmap image = mw_BundlePicture::read(mBundle, QStringLiteral("splash"));
        // Tested before the splash begins, so an unreadable picture means a launch without a
        // splash and not an empty window.
        CF_FAIL_IF(image.isNull());
        SplashWindow::beginSplashWithImage(image);
    });
}

void mw_ApplicationServices::setUpErrorReporting(bool debugMode)
{
    if (debugMode) {
        // The log is given its file name, from the bundle's settings, before reporting is switched
        // on. The updater's own log is set up in debug mode only.
        CReportError::InitErrorReporting(
            mBundle.infoValue(QLatin1String(PreferencesDefaultsKeys::kErrorLogFilenameKey)).toString());
        CReportError::EnableErrorReporting();
        BRUpdater::initErrorReporting();
    } else {
        CReportError::DisableErrorReporting();
    }
}

bool mw_ApplicationServices::setDesignerMode(bool held)
{
    mKeys.setDesignerMode(held);
    // Read back and not assumed equal to `held`: the preferences have the last word on the mode.
    return mKeys.isDesignerMode();
}

void mw_ApplicationServices::registerDefaults()
{
    mKeys.registerDefaults();
}

bool mw_ApplicationServices::shouldAutoCheckUpdate() const
{
    return mKeys.shouldAutoCheckUpdate();
}

void mw_ApplicationServices::beginUpdateCheck()
{
    // When no check is due the registry calls nothing, and the controller's update flag just stays
    // false. Otherwise the answer comes later, possibly after the launch has finished;
    // updateCheckFinished handles both cases.
    mUpdates.beginAutoUpdateCheck([this](bool found) {
        if (mController)
            mController->updateCheckFinished(found);
    });
}

void mw_ApplicationServices::offerUpdate()
{
    mUpdates.runModalForAvailableUpdate();
}

int mw_ApplicationServices::runCommandLine()
{
    // The stream writes out what it still buffers when it is destroyed, which happens after run()
    // has given the exit code, so messages reach stderr before the program ends.
    QTextStream errors(stderr);
    return mCommandLine.run(mOptions, errors);
}

void mw_ApplicationServices::askConsent()
{
    QByteArray privacy;
    QFile statement(mBundle.pathForResource(QStringLiteral("privacy"), QStringLiteral("rtf")));
    // If the statement cannot be opened, the text stays empty and the question is asked all the
    // same.
    if (statement.open(QIODevice::ReadOnly))
        privacy = statement.readAll();
    const QString icon =
        mBundle.pathForResource(mBundle.infoValue(QStringLiteral("CFBundleIconFile")).toString(), QString());
    mw_UserExperienceController consent(
        mConsent, mBundle.infoValue(QStringLiteral("CFBundleName")).toString(), icon, privacy);
    consent.showUserExperience();
}

void mw_ApplicationServices::recordEvent(int type)
{
    // With no usage service installed, events are dropped. The numbers come from the controller: 1
    // at launch, 2 at quit.
    if (const auto& record = pf::service<UsageEvent>())
        record(type);
}

bool mw_ApplicationServices::shouldDisplayWelcome() const
{
    return mKeys.shouldDisplayWelcome();
}

QString mw_ApplicationServices::welcomeDefinitionPath(const pf::Bundle& bundle)
{
    // The definition may lie at the top of the resources or in their XML folder; the top one wins
    // when both exist.
    const QString path = bundle.pathForResource(QStringLiteral("Welcome"), QStringLiteral("xml"));
    return path.isEmpty() ? bundle.pathForResource(QStringLiteral("XML/Welcome"), QStringLiteral("xml"))
                          : path;
}

void mw_ApplicationServices::readPicturesAhead(const pf::Bundle& bundle, bool withWelcome)
{
    // The names must match those read later, "splash" in showSplash and the definition's pictures
    // in welcome(), or the early reading gains nothing. Only the bundle passed in is used, so no
    // controller need be attached.
    QStringList names{QStringLiteral("splash")};
    if (withWelcome)
        names += wc_WelcomeUIDefinition::pictureNames(welcomeDefinitionPath(bundle));
    mw_BundlePicture::readAhead(bundle, names);
}

wc_WelcomeController& mw_ApplicationServices::welcome()
{
    // Built on first use. showWelcome() goes through here, while the visibility tests look at
    // mWelcome directly so that asking about the window does not create it.
    if (!mWelcome) {
        Q_ASSERT(mController); // attach() comes first
        const QString path = welcomeDefinitionPath(mBundle);
        // The buttons share their pictures: each is read once.
        auto read = std::make_shared<QHash<QString, QPixmap>>();
        mWelcome = std::make_unique<wc_WelcomeController>(
            path,
            [this, read](const QString& name) {
                // The cache sits behind a shared pointer, so copies of this function use the same
                // one. Whatever the first read gives is stored, an unreadable picture included,
                // and no name is read twice.
                const auto found = read->constFind(name);
                return found != read->cend() ? *found
                                             : *read->insert(name, mw_BundlePicture::read(mBundle, name));
            },
            *mController);
        mWelcome->setRecentDocuments(
            [this] { return mDocuments.recentDocumentUrls(); },
            [this](const QUrl& url) { mDocuments.openDocumentWithContentsOfUrl(url); });
    }
    return *mWelcome;
}

PreferencesController& mw_ApplicationServices::preferences()
{
    if (!mPreferences) {
        mPreferences = std::make_unique<PreferencesController>(mKeys.userDefaults());
        auto general = std::make_unique<mw_GeneralPreferencePane>(mKeys, mConsent);
        // Connected before the pane is moved into the controller, since `general` is null
        // afterwards. A new unit in the pane thus reaches the open document windows through the
        // shared measurement unit.
        QObject::connect(general.get(), &mw_GeneralPreferencePane::measurementUnitChanged,
                         &mw_MeasurementUnit::shared(), &mw_MeasurementUnit::postDidChange);
        mPreferences->addPane(std::move(general));
        mPreferences->addPane(std::make_unique<mw_UpdatePreferencePane>(mKeys, [this] {
            // Goes through the controller as the menu item does, so the button and the menu follow
            // the same rules. Before attach() the button does nothing.
            if (mController)
                mController->tryToPerform(QStringLiteral("checkApplicationUpdates:"));
        }));
    }
    return *mPreferences;
}

bool mw_ApplicationServices::showWelcome()
{
    welcome().showWelcome();
    // Read after the window has gone: true sends the controller's loop round again if the action
    // opened nothing, false lets it end the program.
    return welcome().endedWithAction();
}

bool mw_ApplicationServices::isWelcomeVisible() const
{
    return mWelcome && mWelcome->isWelcomeVisible();
}

void mw_ApplicationServices::closeWelcome()
{
    if (mWelcome)
        mWelcome->onCloseDialog();
}

bool mw_ApplicationServices::isOtherModalWindowRunning() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    // The Welcome window is left out because About and Preferences may be called from it; the
    // controller closes it before they open.
    return modal && (!mWelcome || modal != mWelcome->window());
}

bool mw_ApplicationServices::hasVisibleWindow() const
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Popups, tooltips and the splash vanish by themselves and cannot hold the application. The
    // Welcome window is left out too, or the controller would take it for a window the user had
    // opened and stop its loop. Any other visible top-level window counts, a dialog included: with
    // just Welcome and a tooltip showing, the answer is false.
    return std::any_of(windows.begin(), windows.end(), [this](const QWidget* window) {
        const Qt::WindowType type = window->windowType();
        return window->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
               !(mWelcome && window == mWelcome->window());
    });
}

void mw_ApplicationServices::deleteTemporaryFolder()
{
    const cf_FileManager& files = cf_FileManager::Instance();
    // The whole folder goes, so this belongs after the documents have closed; the controller calls
    // it once, as the last quit step.
    files.Delete(files.GetTemporaryDirectoryURL());
}

bool mw_ApplicationServices::quit()
{
    // One refusal, such as a cancelled save question, keeps the program running. The controller
    // then skips its quit steps, and the temporary folder stays for the documents still open.
    if (!mDocuments.closeAllDocuments())
        return false;
    // Once every document agreed, the program ends: quit() would first ask every window to close, and
    // one that only hides when asked (the chooser) would keep the program running with no window.
    QCoreApplication::exit(0);
    // exit() only tells the event loop to stop and returns here, so the controller still runs its
    // quit steps directly after this answer.
    return true;
}
