#pragma once

class QMenuBar;
class mw_AppController;

namespace pf {
class DocumentController;
}

// The application's own items in a document window's menus: new projects, open and quit in File,
// Preferences in Edit, the clip-art browser in View, and a Help menu (tutorial, Welcome, updates,
// About). They go to the application controller; each is enabled, and checked, as it says when its
// menu opens.
namespace mw_ApplicationMenu {

// Object names of the window's menus that receive items.
inline constexpr char kFileMenu[] = "fileMenu";
inline constexpr char kEditMenu[] = "editMenu";
inline constexpr char kViewMenu[] = "viewMenu";

void install(mw_AppController& app, QMenuBar& menuBar);
// File > Open Recent after Open…: the recently opened projects, newest first, and Clear Menu; greyed
// out while there are none.
void installOpenRecent(pf::DocumentController& documents, QMenuBar& menuBar);

} // namespace mw_ApplicationMenu
