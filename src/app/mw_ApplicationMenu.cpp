/*
 * Puts the application's own items into a document window's menus and keeps them in step with
 * mw_AppController. install reads a table of rows, finds each menu by its object name and inserts
 * the items, which carry their action string as a property. When a menu opens, that string is used
 * to ask the controller for the enabled and checked state; when an item is clicked, it is handed
 * to tryToPerform. installOpenRecent looks for the "openDocument:" item that install made, so
 * install has to run first on the same menu bar.
 */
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

// Marks the items made here. The window's own items lack the property, read as an empty string,
// and are left alone when the menu opens.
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
            // Qt flips the mark of a checkable item by itself on a click, so the mark is set again
            // from the controller, which knows the real state.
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
    // Set now as well as on opening, because a disabled item's shortcut does not fire and the user
    // may press it before ever opening the menu.
    item->setEnabled(app.canPerform(id));
    QObject::connect(item, &QAction::triggered, &app, [&app, id] { app.tryToPerform(id); });
    return item;
}

// One application item of a window's menu; an item without a title is a separator.
struct Item
{
    const char* title = nullptr;
    const char* action = nullptr;
    QKeySequence shortcut = {};
    bool checkable = false;
};

// Items of one menu, put before the menu's first item or after its last.
struct MenuRows
{
    // The object name of the window's menu; null for the application's own Help menu.
    const char* menu;
    bool atFront;
    QList<Item> items;
};

// Made when a window's menus are, once the application's key bindings are known.
QList<MenuRows> applicationMenus()
{
    return {
        {kFileMenu,
         true,
         {{"New Project…", "runChooseBlankTemplate:", QKeySequence::New},
          {"New from Design…", "runChoosePredesignedTemplate:", QKeySequence(QStringLiteral("Ctrl+Shift+N"))},
          {"Open…", "openDocument:", QKeySequence::Open},
          {}}},
        {kFileMenu, false, {{}, {"Quit", "terminate:", QKeySequence::Quit}}},
        {kEditMenu, false, {{}, {"Preferences…", "showPreferencesPane:"}}},
        {kViewMenu,
         false,
         {{},
          {"Clip Art Browser", "showOrHideGraphicBrowser:", QKeySequence(QStringLiteral("Ctrl+Shift+B")),
           true}}},
        {nullptr,
         false,
         {{"Tutorial", "showTutorial:", QKeySequence::HelpContents},
          {"Welcome Window", "showWelcome:"},
          {},
          {"Check for Updates…", "checkApplicationUpdates:"},
          {"Purchase Premium Paper", "purchasePremiumPaper:"},
          {},
          {"About Plumewick", "showAbout:"}}},
    };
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
    // With no projects the submenu holds just a separator and this greyed item, and its own entry
    // in File is greyed below.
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
    // Null for an empty menu, and insertMenu then appends.
    QAction* before = items.value(0);
    // The loop stops one short of the end so that items[i + 1] exists. With New, Design, Open…,
    // separator, the match at i = 2 gives items[3], and the submenu lands between Open… and the
    // separator.
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        if (items[i]->property(kActionProperty).toString() == QLatin1String("openDocument:"))
            before = items[i + 1];
    }
    file->insertMenu(before, recent);
    fillOpenRecent(documents, *recent);
    // Tied to File and not to the submenu itself: a greyed submenu cannot be opened, so its own
    // signal would never bring it back to life.
    QObject::connect(file, &QMenu::aboutToShow, recent,
                     [&documents, recent] { fillOpenRecent(documents, *recent); });
    QObject::connect(&documents, &pf::DocumentController::recentDocumentsChanged, recent,
                     [&documents, recent] { fillOpenRecent(documents, *recent); });
}

void install(mw_AppController& app, QMenuBar& menuBar)
{
    QMenu* help = nullptr;
    QList<QMenu*> filled;
    for (const MenuRows& rows : applicationMenus()) {
        QMenu* menu = nullptr;
        if (rows.menu) {
            menu = menuBar.findChild<QMenu*>(QLatin1String(rows.menu));
        } else {
            // Made at the first row set without a menu name and reused for later ones, so the bar
            // gets one Help menu.
            if (!help)
                help = menuBar.addMenu(uiText("&Help"));
            menu = help;
        }
        // A window without this menu simply goes without these items.
        if (!menu)
            continue;
        // Taken once, before the rows go in: each row is inserted ahead of the same old first
        // item, which keeps the table's order. Null makes the inserts append, both for rows at the
        // end and for an empty menu.
        QAction* before = rows.atFront ? menu->actions().value(0) : nullptr;
        for (const Item& row : rows.items) {
            if (!row.title) {
                menu->insertSeparator(before);
                continue;
            }
            QAction* item = makeItem(app, *menu, row.title, row.action, row.shortcut);
            if (row.checkable) {
                item->setCheckable(true);
                item->setChecked(app.isChecked(item->property(kActionProperty).toString()));
            }
            menu->insertAction(before, item);
        }
        // File has two row sets but is listed once, so its items are refreshed by one connection
        // and not two.
        if (!filled.contains(menu))
            filled << menu;
    }
    for (QMenu* menu : filled)
        validateOnShow(app, *menu);
}

} // namespace mw_ApplicationMenu
