#include "app/wc_WelcomeController.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/mw_ActionTarget.h"
#include "app/mw_ShowHelp.h"
#include "app/wc_RolloverButton.h"
#include "app/wc_WelcomeWindow.h"
#include "foundation/cf_Failure.h"
#include "widgets/WindowPlacement.h"

namespace {

struct ButtonAction
{
    const char* onclick;
    void (wc_WelcomeController::*handler)();
    const char* forwarded; // nullptr: answered by the controller itself
};

constexpr ButtonAction kButtonActions[] = {
    {"onDesignFromScratch:", &wc_WelcomeController::onDesignFromScratch, "runChooseBlankTemplate:"},
    {"onUseReadyMade:", &wc_WelcomeController::onUseReadyMade, "runChoosePredesignedTemplate:"},
    {"onOpenFile:", &wc_WelcomeController::onOpenFile, "openDocument:"},
    {"onQuit:", &wc_WelcomeController::onQuit, "terminate:"},
    {"onTutorial:", &wc_WelcomeController::onTutorial, "showTutorial:"},
    {"onHelp:", &wc_WelcomeController::onHelp, nullptr},
    {"onCloseDialog:", &wc_WelcomeController::onCloseDialog, nullptr},
};

// Where the recent projects stand: under the buttons, above the window's bottom line.
constexpr QRect kRecentFrame(372, 276, 244, 64);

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

void wc_WelcomeController::setRecentDocuments(std::function<QList<QUrl>()> recent,
                                              std::function<void(const QUrl&)> open)
{
    mRecent = std::move(recent);
    mOpenRecent = std::move(open);
}

void wc_WelcomeController::showRecentDocuments()
{
    delete mRecentBox;
    const QList<QUrl> urls = mRecent ? mRecent() : QList<QUrl>();
    if (urls.isEmpty() || !mOpenRecent)
        return;
    mRecentBox = new QWidget(mWindow);
    mRecentBox->setObjectName(QStringLiteral("recentProjects"));
    mRecentBox->setGeometry(kRecentFrame);
    auto* layout = new QVBoxLayout(mRecentBox);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new QLabel(tr("Recent Projects"), mRecentBox);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    for (const QUrl& url : urls.mid(0, kRecentShown)) {
        const QString path = url.toLocalFile();
        auto* entry = new QPushButton(QFileInfo(path).completeBaseName(), mRecentBox);
        entry->setFlat(true);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setToolTip(path);
        entry->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 0px;"));
        connect(entry, &QPushButton::clicked, this, [this, url] {
            mEndedWithAction = true;
            mWindow->close();
            mOpenRecent(url);
        });
        layout->addWidget(entry);
    }
    layout->addStretch(1);
    mRecentBox->show();
}

void wc_WelcomeController::openWelcome()
{
    mEndedWithAction = false;
    validateButtons();
    showRecentDocuments();
    if (!mWindow->isVisible())
        pf::centreOnScreen(*mWindow);
    pf::bringToFront(*mWindow);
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
    for (const ButtonAction& entry : kButtonActions) {
        if (action == QLatin1String(entry.onclick)) {
            (this->*entry.handler)();
            return;
        }
    }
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
