/*
 * Links a document to its window and adds the document's commands to the window's File menu. The
 * document becomes the next responder and the parent of its own sheets first; then the insertion
 * point is found and each command is inserted there and registered with the window's validator
 * under its selector.
 */
#include "app/mw_DocumentMenu.h"

#include <algorithm>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>

#include "document/mw_Document.h"
#include "platform/ActionValidator.h"
#include "platform/Responder.h"
#include "workspace/mw_DocumentWindow.h"

namespace mw_DocumentMenu {

void install(mw_DocumentWindow& window, mw_Document& document)
{
    pf::Responder& responder = window.responder();
    responder.setNextResponder(&document);
    // Drops the link when the document goes first. The main window is the context object, so the
    // connection ends with that window.
    QObject::connect(&document, &QObject::destroyed, &window.mainWindow(),
                     [&responder] { responder.setNextResponder(nullptr); });
    document.setWindowForSheet(&window.mainWindow());

    const QList<QAction*> menus = window.mainWindow().menuBar()->actions();
    // The first menu is taken as File, whatever its title; without one, the links made above still
    // stand.
    QMenu* file = menus.isEmpty() ? nullptr : menus.first()->menu();
    if (!file)
        return;
    // Above Close (and the line before it), as desktop programs order their File menu.
    const QList<QAction*> items = file->actions();
    const auto close = std::find_if(items.begin(), items.end(), [](QAction* item) {
        // Matched by the selector in the item's data, which does not change with the translated
        // title.
        return item->data().toString() == QLatin1String("performClose:");
    });
    QAction* before = close == items.end() ? nullptr : *close;
    // With a menu ending in separator, Close, the new items go in front of that separator. With no
    // Close item, before stays null and Qt appends them at the end.
    if (before && close != items.begin() && (*(close - 1))->isSeparator())
        before = *(close - 1);
    const auto add = [&](const char* title, const char* id, const QKeySequence& shortcut = {}) {
        auto* action = new QAction(QCoreApplication::translate("MainMenu", title), file);
        action->setShortcut(shortcut);
        // The insertion point stays the same, so items appear in the order of the add calls.
        file->insertAction(before, action);
        window.validator().addAction(action, QString::fromLatin1(id));
        return action;
    };
    file->insertSeparator(before);
    // A greyed-out Mail Merge says why: only some kinds of project take merge fields.
    QAction* merge = add("Mail Merge…", "runMailMergeAssistant:");
    merge->setToolTip(QCoreApplication::translate(
        "MainMenu",
        "Mail merge fills labels, envelopes, postcards, photo cards, business cards, invitations, "
        "certificates and letterheads with names and addresses."));
    file->setToolTipsVisible(true);
    // The title is chosen on each opening, from the action's enabled state at that moment.
    QObject::connect(file, &QMenu::aboutToShow, merge, [merge] {
        merge->setText(merge->isEnabled() ? QCoreApplication::translate("MainMenu", "Mail Merge…")
                                          : QCoreApplication::translate(
                                                "MainMenu", "Mail Merge (not for this kind of project)"));
    });
    add("Save as JPEG…", "runSaveAsJPEG:");
    add("Send as JPEG Pictures", "runSendViaEmailJPEG:");
    add("Send as Project File", "runSendViaEmailDocument:");
    file->insertSeparator(before);
    add("Document Setup…", "runDocumentSetup:");
    add("Print…", "printDocument:", QKeySequence::Print);
    // A separator at the insertion point already divides Print from Close, so one is added only
    // when before is Close itself.
    if (before && !before->isSeparator())
        file->insertSeparator(before);
}

} // namespace mw_DocumentMenu
