#include "app/mw_ApplicationMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include "app/mw_AppController.h"
#include "platform/DocumentController.h"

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

// Refills Open Recent from the controller's list.
void fillOpenRecent(pf::DocumentController& documents, QMenu& recent)
{
    recent.clear();
    const QList<QUrl> urls = documents.recentDocumentUrls();
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        QAction* item = recent.addAction(QFileInfo(path).fileName());
        item->setToolTip(path);
        QObject::connect(item, &QAction::triggered, &documents,
                         [&documents, url] { documents.openDocumentWithContentsOfUrl(url); });
    }
    recent.addSeparator();
    QAction* clear = recent.addAction(uiText("Clear Menu"));
    clear->setEnabled(!urls.isEmpty());
    QObject::connect(clear, &QAction::triggered, &documents, &pf::DocumentController::clearRecentDocuments);
    recent.menuAction()->setEnabled(!urls.isEmpty());
}

} // namespace

void installOpenRecent(pf::DocumentController& documents, QMenuBar& menuBar)
{
    auto* file = menuBar.findChild<QMenu*>(QLatin1String(kFileMenu));
    if (!file)
        return;
    auto* recent = new QMenu(uiText("Open Recent"), file);
    recent->setObjectName(QStringLiteral("openRecentMenu"));
    // After Open…, else first.
    const QList<QAction*> items = file->actions();
    QAction* before = items.value(0);
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        if (items[i]->property(kActionProperty).toString() == QLatin1String("openDocument:"))
            before = items[i + 1];
    }
    file->insertMenu(before, recent);
    fillOpenRecent(documents, *recent);
    QObject::connect(file, &QMenu::aboutToShow, recent,
                     [&documents, recent] { fillOpenRecent(documents, *recent); });
    QObject::connect(&documents, &pf::DocumentController::recentDocumentsChanged, recent,
                     [&documents, recent] { fillOpenRecent(documents, *recent); });
}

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
