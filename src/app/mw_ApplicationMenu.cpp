#include "app/mw_ApplicationMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include "app/mw_AppController.h"

namespace mw_ApplicationMenu {

namespace {

constexpr char kActionProperty[] = "applicationAction";

QString uiText(const char* text)
{
    return QCoreApplication::translate("MainMenu", text);
}

// Refreshes the application's items of `menu` whenever it opens.
void validateOnShow(mw_AppController& app, QMenu& menu)
{
    QObject::connect(&menu, &QMenu::aboutToShow, &app, [&app, menu = &menu] {
        for (QAction* item : menu->actions()) {
            const QString action = item->property(kActionProperty).toString();
            if (action.isEmpty())
                continue;
            item->setEnabled(app.canPerform(action));
            if (item->isCheckable())
                item->setChecked(app.isChecked(action));
        }
    });
}

QAction* makeItem(mw_AppController& app, QMenu& menu, const char* title, const char* action,
                  const QKeySequence& shortcut = {})
{
    auto* item = new QAction(uiText(title), &menu);
    const QString id = QString::fromLatin1(action);
    item->setProperty(kActionProperty, id);
    item->setShortcut(shortcut);
    item->setEnabled(app.canPerform(id));
    QObject::connect(item, &QAction::triggered, &app, [&app, id] { app.tryToPerform(id); });
    return item;
}

} // namespace

void install(mw_AppController& app, QMenuBar& menuBar)
{
    if (auto* file = menuBar.findChild<QMenu*>(QLatin1String(kFileMenu))) {
        QAction* first = file->actions().value(0);
        file->insertAction(
            first, makeItem(app, *file, "New Project…", "runChooseBlankTemplate:", QKeySequence::New));
        file->insertAction(first, makeItem(app, *file, "New from Design…", "runChoosePredesignedTemplate:",
                                           QKeySequence(QStringLiteral("Ctrl+Shift+N"))));
        file->insertAction(first, makeItem(app, *file, "Open…", "openDocument:", QKeySequence::Open));
        file->insertSeparator(first);
        file->addSeparator();
        file->addAction(makeItem(app, *file, "Quit", "terminate:", QKeySequence::Quit));
        validateOnShow(app, *file);
    }
    if (auto* edit = menuBar.findChild<QMenu*>(QLatin1String(kEditMenu))) {
        edit->addSeparator();
        edit->addAction(makeItem(app, *edit, "Preferences…", "showPreferencesPane:"));
        validateOnShow(app, *edit);
    }
    if (auto* view = menuBar.findChild<QMenu*>(QLatin1String(kViewMenu))) {
        view->addSeparator();
        QAction* browser =
            makeItem(app, *view, "Clip Art Browser",
                     "showOrHideGraphicBrowser:", QKeySequence(QStringLiteral("Ctrl+Shift+B")));
        browser->setCheckable(true);
        browser->setChecked(app.isChecked(browser->property(kActionProperty).toString()));
        view->addAction(browser);
        validateOnShow(app, *view);
    }
    QMenu* help = menuBar.addMenu(uiText("&Help"));
    help->addAction(makeItem(app, *help, "Tutorial", "showTutorial:", QKeySequence::HelpContents));
    help->addAction(makeItem(app, *help, "Welcome Window", "showWelcome:"));
    help->addSeparator();
    help->addAction(makeItem(app, *help, "Check for Updates…", "checkApplicationUpdates:"));
    help->addAction(makeItem(app, *help, "Purchase Premium Paper", "purchasePremiumPaper:"));
    help->addSeparator();
    help->addAction(makeItem(app, *help, "About Plumewick", "showAbout:"));
    validateOnShow(app, *help);
}

} // namespace mw_ApplicationMenu
