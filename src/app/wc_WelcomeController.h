#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include "app/wc_WelcomeUIDefinition.h"

class QWidget;
class mw_ActionTarget;
class wc_WelcomeWindow;

// The start screen: a window built from Welcome.xml whose buttons start a design from scratch or from
// a ready-made one, open a file, show the tutorial or help, or quit. It runs modally and is built once.
// Buttons whose action nothing answers are disabled when the window is shown.
class wc_WelcomeController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHelpAnchor = 2905;

    // welcomeXml is the path of Welcome.xml (empty: none found, reported); target receives the actions
    // the buttons pass on and must outlive the controller.
    wc_WelcomeController(const QString& welcomeXml, const wc_WelcomeUIDefinition::ImageSource& images,
                         mw_ActionTarget& target, QObject* parent = nullptr);
    ~wc_WelcomeController() override;

    // Runs the window modally; returns when it closes.
    void showWelcome();
    // Shows the window without waiting (the caller runs the event loop).
    void openWelcome();
    [[nodiscard]] bool isWelcomeVisible() const;
    wc_WelcomeWindow* window() const { return mWindow; }
    // Whether the last showing ended by a button that passed on an action.
    [[nodiscard]] bool endedWithAction() const { return mEndedWithAction; }

    // A button's "onclick" action; unknown actions are reported.
    void perform(const QString& action);
    void onDesignFromScratch();
    void onUseReadyMade();
    void onOpenFile();
    void onQuit();
    void onTutorial();
    void onHelp();
    void onCloseDialog();

    // The action each button passes on along the chain ("" for actions the controller answers itself).
    static QString forwardedAction(const QString& action);

    // The recent projects shown under the buttons each time the window opens (the first few of the
    // list, newest first); clicking one closes the window and opens it.
    static constexpr int kRecentShown = 3;
    void setRecentDocuments(std::function<QList<QUrl>()> recent, std::function<void(const QUrl&)> open);

private:
    void closeThenSend(const char* action);
    void validateButtons();
    void showRecentDocuments();

    mw_ActionTarget& mTarget;
    QPointer<wc_WelcomeWindow> mWindow;
    QPointer<QWidget> mRecentBox;
    std::function<QList<QUrl>()> mRecent;
    std::function<void(const QUrl&)> mOpenRecent;
    bool mEndedWithAction = false;
};
