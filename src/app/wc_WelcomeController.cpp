#include "app/wc_WelcomeController.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/mw_ActionTarget.h"
#include "app/mw_ShowHelp.h"
#include "app/wc_RolloverButton.h"
#include "app/wc_WelcomeWindow.h"
#include "foundation/cf_Failure.h"

namespace {

struct ButtonAction
{
    const char* onclick;
    const char* forwarded; // nullptr: answered by the controller itself
};

constexpr ButtonAction kButtonActions[] = {
    {"onDesignFromScratch:", "runChooseBlankTemplate:"},
    {"onUseReadyMade:", "runChoosePredesignedTemplate:"},
    {"onOpenFile:", "openDocument:"},
    {"onQuit:", "terminate:"},
    {"onTutorial:", "showTutorial:"},
    {"onHelp:", nullptr},
    {"onCloseDialog:", nullptr},
};

} // namespace

wc_WelcomeController::wc_WelcomeController(const QString& welcomeXml,
                                           const wc_WelcomeUIDefinition::ImageSource& images,
                                           mw_ActionTarget& target, QObject* parent)
    : QObject(parent), mTarget(target), mWindow(new wc_WelcomeWindow)
{
    mWindow->setWindowTitle(QGuiApplication::applicationDisplayName());
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(welcomeXml.isEmpty());
        const bool built = wc_WelcomeUIDefinition::employDefinition(
            welcomeXml, *mWindow, images, [this](const QString& action) { perform(action); });
        CF_FAIL_IF(!built);
    });
}

wc_WelcomeController::~wc_WelcomeController()
{
    delete mWindow;
}

QString wc_WelcomeController::forwardedAction(const QString& action)
{
    for (const ButtonAction& entry : kButtonActions) {
        if (action == QLatin1String(entry.onclick))
            return entry.forwarded ? QString::fromLatin1(entry.forwarded) : QString();
    }
    return {};
}

void wc_WelcomeController::validateButtons()
{
    for (auto* button : mWindow->findChildren<wc_RolloverButton*>()) {
        const QString forwarded = forwardedAction(button->property("onclick").toString());
        button->setEnabled(forwarded.isEmpty() || mTarget.canPerform(forwarded));
    }
}

void wc_WelcomeController::openWelcome()
{
    mEndedWithAction = false;
    validateButtons();
    if (!mWindow->isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            mWindow->move(screen->availableGeometry().center() - mWindow->rect().center());
    }
    mWindow->show();
    mWindow->raise();
    mWindow->activateWindow();
}

void wc_WelcomeController::showWelcome()
{
    openWelcome();
    mWindow->exec();
}

bool wc_WelcomeController::isWelcomeVisible() const
{
    return mWindow && mWindow->isVisible();
}

void wc_WelcomeController::perform(const QString& action)
{
    if (action == QLatin1String("onDesignFromScratch:"))
        onDesignFromScratch();
    else if (action == QLatin1String("onUseReadyMade:"))
        onUseReadyMade();
    else if (action == QLatin1String("onOpenFile:"))
        onOpenFile();
    else if (action == QLatin1String("onQuit:"))
        onQuit();
    else if (action == QLatin1String("onTutorial:"))
        onTutorial();
    else if (action == QLatin1String("onHelp:"))
        onHelp();
    else if (action == QLatin1String("onCloseDialog:"))
        onCloseDialog();
    else
        CF_GUARDED_VOID([] { CF_FAIL(); });
}

void wc_WelcomeController::closeThenSend(const char* action)
{
    mEndedWithAction = true;
    mWindow->close();
    const bool answered = mTarget.tryToPerform(QLatin1String(action));
    CF_GUARDED_VOID([&] { CF_FAIL_IF(!answered); });
}

void wc_WelcomeController::onDesignFromScratch()
{
    closeThenSend("runChooseBlankTemplate:");
}

void wc_WelcomeController::onUseReadyMade()
{
    closeThenSend("runChoosePredesignedTemplate:");
}

void wc_WelcomeController::onOpenFile()
{
    closeThenSend("openDocument:");
}

void wc_WelcomeController::onQuit()
{
    closeThenSend("terminate:");
}

void wc_WelcomeController::onTutorial()
{
    const bool answered = mTarget.tryToPerform(QStringLiteral("showTutorial:"));
    CF_GUARDED_VOID([&] { CF_FAIL_IF(!answered); });
}

void wc_WelcomeController::onHelp()
{
    mw_ShowHelp::showHelpForIntAnchor(kHelpAnchor);
}

void wc_WelcomeController::onCloseDialog()
{
    mWindow->close();
}
